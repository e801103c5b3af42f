#include "web/bridge_message.h"

namespace orvane {

const std::string* bridgeTextField(const nlohmann::json& message, std::string_view key) {
    if (!message.is_object()) return nullptr;
    const auto found = message.find(key);
    if (found == message.end() || !found->is_string()) return nullptr;
    return &found->get_ref<const std::string&>();
}

std::optional<std::string> bridgeTakeText(nlohmann::json& message, std::string_view key) {
    if (!message.is_object()) return std::nullopt;
    const auto found = message.find(key);
    if (found == message.end() || !found->is_string()) return std::nullopt;
    // cppcheck-suppress returnStdMoveLocal ; the text is moved out of the message, not a local
    return std::move(found->get_ref<std::string&>());
}

std::string bridgeTextField(const nlohmann::json& message, std::string_view key, std::string_view fallback) {
    const std::string* text = bridgeTextField(message, key);
    return text ? *text : std::string(fallback);
}

std::optional<std::int64_t> bridgeCountField(const nlohmann::json& message, std::string_view key) {
    if (!message.is_object()) return std::nullopt;
    const auto found = message.find(key);
    if (found == message.end()) return std::nullopt;
    if (found->is_number_unsigned()) {
        const auto count = found->get<std::uint64_t>();
        if (count > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(count);
    }
    if (found->is_number_integer() && found->get<std::int64_t>() >= 0) return found->get<std::int64_t>();
    return std::nullopt;
}

void replyWithValue(const platform::ScriptMessageReply& reply, nlohmann::json value) {
    reply(std::move(value));
}

void replyWithError(const platform::ScriptMessageReply& reply, std::string error) {
    reply(platform::Failure{std::move(error)});
}

void replyWithError(const platform::ScriptMessageReply& reply, platform::Failure failure) { reply(std::move(failure)); }

nlohmann::json bridgeOk() { return {{"ok", true}}; }

nlohmann::json bridgeFailure(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }

nlohmann::json bridgeFailure(platform::Failure failure) { return bridgeFailure(std::move(failure.reason)); }

}  // namespace orvane
