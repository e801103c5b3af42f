#include "web/proposed_file_name.h"

#include "store/name_characters.h"

namespace orvane {

std::string proposedFileName(const std::string& given) {
    std::string name = replaceHiddenNameCharacters(given, "");
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    name.erase(0, name.find_first_not_of('.'));
    return name;
}

}  // namespace orvane
