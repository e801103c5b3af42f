#pragma once

#import <WebKit/WKNavigationDelegate.h>

#import "platform/mac/mac_download_delegate.h"
#import "platform/mac/mac_web_view_events.h"

// Navigation events to the core's delegate: its policies for actions and responses, the end of
// each committed navigation, the content process's termination, and the downloads a navigation
// becomes, whose destination `downloads` decides. A provisional navigation that fails (a cancel
// by policy among them) is not a failed navigation to the core.
@interface OrvaneNavigationDelegate : OrvaneWebViewEvents <WKNavigationDelegate>
- (instancetype)initWithDelegate:(orvane::platform::WebViewDelegate&)delegate
                       downloads:(OrvaneDownloadDelegate*)downloads;
@end
