#include "platform/mac/mac_script_reply.h"

#import <Foundation/NSString.h>

#include "platform/gtk/answer_once.h"
#include "platform/mac/mac_json.h"
#include "platform/mac/mac_text.h"

namespace orvane::mac {

platform::ScriptMessageReply makeScriptMessageReply(ReplyHandler replyHandler) {
    auto answer = [replyHandler](platform::ScriptMessageAnswer answer) {
        if (const auto* failure = std::get_if<platform::Failure>(&answer)) {
            replyHandler(nil, foundationString(failure->reason));
            return;
        }
        replyHandler(foundationFromJson(std::get<nlohmann::json>(answer)), nil);
    };
    auto unanswered = [replyHandler] { replyHandler(nil, foundationString(kUnansweredMessageError)); };
    return gtk::answerOnce<platform::ScriptMessageAnswer>(std::move(answer), std::move(unanswered));
}

}  // namespace orvane::mac
