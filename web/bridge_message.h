#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/web_view.h"

namespace orvane {

// A field of a bridge message counts only when it is present and holds a text: any other value
// (number, boolean, null, array, object) reads as missing, so the field's default applies.
// Returns the text inside the message, or null.
const std::string* bridgeTextField(const nlohmann::json& message, std::string_view key);
// The text field `key` moved out of `message` (left empty there), or none when it is not a text.
std::optional<std::string> bridgeTakeText(nlohmann::json& message, std::string_view key);
std::string bridgeTextField(const nlohmann::json& message, std::string_view key, std::string_view fallback);

// A field that holds a whole number of at least 0 (the page's numbers arrive as such when they
// are whole); none for anything else.
std::optional<std::int64_t> bridgeCountField(const nlohmann::json& message, std::string_view key);

// The two kinds of reply; each sends exactly one of a value and an error text.
void replyWithValue(const platform::ScriptMessageReply& reply, nlohmann::json value);
void replyWithError(const platform::ScriptMessageReply& reply, std::string error);
void replyWithError(const platform::ScriptMessageReply& reply, platform::Failure failure);

// {"ok": true}, the one success value of every action that has no more to say.
nlohmann::json bridgeOk();
// {"ok": false, "error": error}: a failure the page is told about as a value, not as an error.
nlohmann::json bridgeFailure(std::string error);
nlohmann::json bridgeFailure(platform::Failure failure);

}  // namespace orvane
