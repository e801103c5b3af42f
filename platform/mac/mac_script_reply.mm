#include "platform/mac/mac_script_reply.h"

#import <Foundation/NSString.h>

#include "platform/gtk/answer_once.h"
#include "platform/mac/mac_json.h"
#include "platform/mac/mac_text.h"

namespace orvane::mac {

platform::ScriptMessageReply makeScriptMessageReply(ReplyHandler replyHandler) {
    auto answer = [replyHandler](std::optional<nlohmann::json> value, std::optional<std::string> error) {
        if (error) {
            replyHandler(nil, foundationString(*error));
            return;
        }
        replyHandler(value ? foundationFromJson(*value) : nil, nil);
    };
    auto unanswered = [replyHandler] { replyHandler(nil, foundationString(kUnansweredMessageError)); };
    return gtk::answerOnce<std::optional<nlohmann::json>, std::optional<std::string>>(std::move(answer),
                                                                                       std::move(unanswered));
}

}  // namespace orvane::mac
