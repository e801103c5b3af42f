#include "web/bootstrap_script.h"

#include <algorithm>

#include "web/base64.h"
#include "store/whole_file.h"
#include "web/bridge_dispatcher.h"

namespace orvane {

std::string bootstrapScript(std::string_view document) {
    // The shell's name, as the bridge gives it: a protocol value the page relies on.
    static constexpr std::string_view kShellOnly = "window.__KV_SHELL = 'mac-native';";
    static constexpr std::string_view kDocumentStart = " window.__KV_DB_B64 = '";
    static constexpr std::string_view kDocumentEnd = "';";
    static_assert(kShellOnly.find(BridgeDispatcher::kShellName) != std::string_view::npos);
    if (document.empty()) return std::string(kShellOnly);
    // Built in one buffer of its final size: a large farm's script is tens of megabytes, and
    // every copy of it is time at start-up and after saves. The base64 alphabet holds no quote
    // or backslash, so the text needs no escaping.
    const size_t encoded = base64EncodedSize(document.size());
    std::string script(kShellOnly.size() + kDocumentStart.size() + encoded + kDocumentEnd.size(), '\0');
    char* at = script.data();
    for (const std::string_view piece : {kShellOnly, kDocumentStart}) at = std::copy(piece.begin(), piece.end(), at);
    base64EncodeInto(at, document);
    std::copy(kDocumentEnd.begin(), kDocumentEnd.end(), at + encoded);
    return script;
}

std::string bootstrapScriptFromFile(const std::filesystem::path& documentPath) {
    const auto document = readWholeFile(documentPath);
    return bootstrapScript(document ? std::string_view(*document) : std::string_view());
}

}  // namespace orvane
