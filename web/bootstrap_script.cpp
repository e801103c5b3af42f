#include "web/bootstrap_script.h"

#include "web/base64.h"
#include "web/bridge_dispatcher.h"
#include "web/whole_file.h"

namespace orvane {

std::string bootstrapScript(std::string_view document) {
    // The shell's name, as the bridge gives it: a protocol value the page relies on.
    static constexpr std::string_view kShellOnly = "window.__KV_SHELL = 'mac-native';";
    static_assert(kShellOnly.find(BridgeDispatcher::kShellName) != std::string_view::npos);
    if (document.empty()) return std::string(kShellOnly);
    // The base64 alphabet holds no quote or backslash, so the text needs no escaping.
    return std::string(kShellOnly) + " window.__KV_DB_B64 = '" + base64Encode(document) + "';";
}

std::string bootstrapScriptFromFile(const std::filesystem::path& documentPath) {
    const auto document = readWholeFile(documentPath);
    return bootstrapScript(document ? std::string_view(*document) : std::string_view());
}

}  // namespace orvane
