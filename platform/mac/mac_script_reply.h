#pragma once

@class NSString;

#include "platform/bridge_values.h"
#include "platform/web_view.h"

namespace orvane::mac {

// The text the page's promise rejects with when the shell drops a message without answering it.
using platform::kUnansweredMessageError;

using ReplyHandler = void (^)(id reply, NSString* errorMessage);

// The reply to one bridge message, as the core's reply callback. It answers the page exactly
// once through WebKit's reply handler: with the value (converted to Foundation values, none
// meaning undefined) or the error text; an error wins over a value. When every copy is dropped
// without a call, the page gets kUnansweredMessageError, so WebKit never sees a reply handler
// go unanswered.
platform::ScriptMessageReply makeScriptMessageReply(ReplyHandler replyHandler);

}  // namespace orvane::mac
