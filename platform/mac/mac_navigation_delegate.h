#pragma once

#import <WebKit/WKNavigationDelegate.h>

#import "platform/mac/mac_download_delegate.h"
#import "platform/mac/mac_web_view_events.h"

#include <string>

// Navigation events to the core's delegate: its policies for actions and responses, the end of
// each committed navigation, the content process's termination, and the downloads a navigation
// becomes, whose destination `downloads` decides. A provisional navigation that fails (a cancel
// by policy among them) is not a failed navigation to the core.
//
// WebKit's downloads are fetched apart from the page's loads, where a scheme of the
// application's own has no handler; so a download of a URL under `ownScheme` is cancelled and
// handed to the delegate's downloadFromOwnScheme, without a name (WebKit does not tell the
// name a link's download attribute gave).
@interface OrvaneNavigationDelegate : OrvaneWebViewEvents <WKNavigationDelegate>
- (instancetype)initWithDelegate:(orvane::platform::WebViewDelegate&)delegate
                       downloads:(OrvaneDownloadDelegate*)downloads
                       ownScheme:(std::string)ownScheme;
@end
