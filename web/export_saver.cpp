#include "web/export_saver.h"

#include <optional>
#include <system_error>

#include "store/durable_file.h"
#include "web/base64.h"
#include "web/bridge_message.h"
#include "web/proposed_file_name.h"

namespace orvane {

namespace {

struct ExportRequest {
    std::string filename;
    std::string content;
    bool isBase64 = false;
};

ExportRequest readRequest(const nlohmann::json& message) {
    ExportRequest request;
    request.filename = bridgeTextField(message, "filename", ExportSaver::kDefaultFilename);
    request.content = bridgeTextField(message, "content", "");
    // Only a real boolean true means base64; a text "true" does not.
    if (message.is_object()) {
        const auto base64 = message.find("base64");
        request.isBase64 = base64 != message.end() && base64->is_boolean() && base64->get<bool>();
    }
    return request;
}

// The reply value once the user has chosen `location`. The content is decoded only now, so
// damaged data is reported after the panel, and nothing is written then.
nlohmann::json writeExport(const std::filesystem::path& location, const ExportRequest& request) {
    std::optional<std::string> decoded;
    if (request.isBase64) {
        decoded = base64DecodeStrict(request.content);
        if (!decoded) return bridgeFailure(ExportSaver::kDamagedData);
    }
    std::error_code ignored;
    std::filesystem::path target = std::filesystem::absolute(location, ignored);
    if (target.empty()) target = location;
    if (auto failure = writeFileDurably(target, decoded ? *decoded : request.content)) {
        return bridgeFailure(std::move(*failure));
    }
    return {{"ok", true}, {"path", target.string()}};
}

}  // namespace

ExportSaver::ExportSaver(platform::Panels& panels) : panels_(panels) {}

void ExportSaver::save(const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
                       platform::ScriptMessageReply reply) {
    ExportRequest request = readRequest(message);
    platform::SavePanelOptions options;
    options.nameFieldStringValue = proposedFileName(request.filename);
    options.canCreateDirectories = true;
    options.extensionHidden = false;
    panels_.showSavePanel(options, parent.get(),
                          [request = std::move(request), reply = std::move(reply)](
                              std::optional<std::filesystem::path> location) {
                              if (!location || location->empty()) {
                                  return replyWithValue(reply, {{"cancelled", true}});
                              }
                              replyWithValue(reply, writeExport(*location, request));
                          });
}

}  // namespace orvane
