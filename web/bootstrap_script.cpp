#include "web/bootstrap_script.h"

#include "web/base64.h"
#include "web/whole_file.h"

namespace orvane {

std::string bootstrapScript(const std::filesystem::path& documentPath) {
    static constexpr std::string_view kShellOnly = "window.__KV_SHELL = 'mac-native';";
    const auto document = readWholeFile(documentPath);
    if (!document || document->empty()) return std::string(kShellOnly);
    // The base64 alphabet holds no quote or backslash, so the text needs no escaping.
    return std::string(kShellOnly) + " window.__KV_DB_B64 = '" + base64Encode(*document) + "';";
}

}  // namespace orvane
