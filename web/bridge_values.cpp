#include "web/bridge_values.h"

namespace orvane {

const std::string* bridgeTextField(const nlohmann::json& message, std::string_view key) {
    if (!message.is_object()) return nullptr;
    const auto found = message.find(key);
    if (found == message.end() || !found->is_string()) return nullptr;
    return &found->get_ref<const std::string&>();
}

std::string bridgeTextField(const nlohmann::json& message, std::string_view key, std::string_view fallback) {
    const std::string* text = bridgeTextField(message, key);
    return text ? *text : std::string(fallback);
}

void replyWithValue(const platform::ScriptMessageReply& reply, nlohmann::json value) {
    reply(std::move(value), std::nullopt);
}

void replyWithError(const platform::ScriptMessageReply& reply, std::string error) {
    reply(std::nullopt, std::move(error));
}

nlohmann::json bridgeOk() { return {{"ok", true}}; }

nlohmann::json bridgeFailure(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }

}  // namespace orvane
