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
    auto answer = [held, heldContext](std::optional<nlohmann::json> value, std::optional<std::string> error) {
        if (error) {
            webkit_script_message_reply_return_error_message(held.get(), error->c_str());
            return;
        }
        auto pageValue = value ? jscValueFromJson(heldContext.get(), *value)
                               : GObjectPtr<JSCValue>::adopt(jsc_value_new_undefined(heldContext.get()));
        webkit_script_message_reply_return_value(held.get(), pageValue.get());
    };
    auto unanswered = [held] { webkit_script_message_reply_return_error_message(held.get(), kUnansweredMessageError); };
    return answerOnce<std::optional<nlohmann::json>, std::optional<std::string>>(std::move(answer), std::move(unanswered));
}

}  // namespace orvane::gtk
