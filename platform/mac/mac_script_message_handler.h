#pragma once

#import <WebKit/WKScriptMessageHandlerWithReply.h>

#import "platform/mac/mac_web_view_events.h"

// The bridge's messages to the core's delegate, each with its reply. A message too large to
// convert arrives as null, which the delegate refuses as malformed; after detach every message
// is answered with the unanswered-message error.
@interface OrvaneScriptMessageHandler : OrvaneWebViewEvents <WKScriptMessageHandlerWithReply>
@end
