#include "platform/gtk/info_dictionary.h"

#include <fstream>
#include <iterator>
#include <string>

namespace orvane::gtk {

nlohmann::json readInfoDictionary(const std::optional<std::filesystem::path>& resourcesFolder) {
    if (!resourcesFolder) return nullptr;
    std::ifstream file(*resourcesFolder / "Info.json", std::ios::binary);
    if (!file) return nullptr;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return nullptr;
    auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!value.is_object()) return nullptr;  // a parse failure gives "discarded", which is no object
    return value;
}

}  // namespace orvane::gtk
