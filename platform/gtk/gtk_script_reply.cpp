#include "platform/gtk/gtk_script_reply.h"

#include "platform/gtk/answer_once.h"
#include "platform/gtk/boxed_ref.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/jsc_json.h"

namespace orvane::gtk {

using ReplyRef = BoxedRef<WebKitScriptMessageReply, webkit_script_message_reply_ref, webkit_script_message_reply_unref>;

platform::ScriptMessageReply makeScriptMessageReply(WebKitScriptMessageReply* reply, JSCContext* context) {
    ReplyRef held(reply);
    auto heldContext = GObjectPtr<JSCContext>::ref(context);
    auto answer = [held, heldContext](platform::ScriptMessageAnswer answer) {
        if (const auto* failure = std::get_if<platform::Failure>(&answer)) {
            webkit_script_message_reply_return_error_message(held.get(), failure->reason.c_str());
            return;
        }
        auto pageValue = jscValueFromJson(heldContext.get(), std::get<nlohmann::json>(answer));
        webkit_script_message_reply_return_value(held.get(), pageValue.get());
    };
    auto unanswered = [held] { webkit_script_message_reply_return_error_message(held.get(), kUnansweredMessageError); };
    return answerOnce<platform::ScriptMessageAnswer>(std::move(answer), std::move(unanswered));
}

}  // namespace orvane::gtk
