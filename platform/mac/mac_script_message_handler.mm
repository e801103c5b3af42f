#import "platform/mac/mac_script_message_handler.h"

#import <WebKit/WebKit.h>

#include "platform/mac/mac_json.h"
#include "platform/mac/mac_script_reply.h"

@implementation OrvaneScriptMessageHandler

- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message
                 replyHandler:(void (^)(id reply, NSString* errorMessage))replyHandler {
    orvane::platform::ScriptMessageReply reply = orvane::mac::makeScriptMessageReply(replyHandler);
    orvane::platform::WebViewDelegate* delegate = self.delegate;
    if (!delegate) return;  // the dropped reply answers with the unanswered-message error
    orvane::platform::ConvertedMessage converted = orvane::mac::messageFromFoundation(message.body);
    if (converted.refusal) return reply(std::move(*converted.refusal));
    delegate->didReceiveScriptMessage(std::move(converted.body), std::move(reply));
}

@end
