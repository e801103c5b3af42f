#pragma once

#include <webkit/webkit.h>

#include "platform/bridge_values.h"
#include "platform/web_view.h"

namespace orvane::gtk {

// The text the page's promise rejects with when the shell drops a message without answering it.
using platform::kUnansweredMessageError;

// The reply to one bridge message, as the core's reply callback. It keeps its own reference on
// `reply` and answers the page exactly once: with the value (converted to a page value, none
// meaning undefined) or the error text, whichever it is given; an error wins over a value. When
// every copy is dropped without a call, the page gets kUnansweredMessageError.
platform::ScriptMessageReply makeScriptMessageReply(WebKitScriptMessageReply* reply, JSCContext* context);

}  // namespace orvane::gtk
