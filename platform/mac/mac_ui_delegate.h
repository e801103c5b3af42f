#pragma once

#import <WebKit/WKUIDelegate.h>

#import "platform/mac/mac_web_view_events.h"

// The page's requests for windows, dialogs and files, to the core's delegate. No web view is
// ever created for a new window. Every completion WebKit hands over is called exactly once: with
// the delegate's answer, or with the declining answer when the delegate drops it.
@interface OrvaneUIDelegate : OrvaneWebViewEvents <WKUIDelegate>
@end
