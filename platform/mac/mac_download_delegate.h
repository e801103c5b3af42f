#pragma once

#import <WebKit/WKDownloadDelegate.h>

#import "platform/mac/mac_web_view_events.h"

// Where each download of one web view goes: the core's delegate decides, and WebKit hears the
// path it chose, or nil (which cancels the download) when it chose none or dropped the answer.
@interface OrvaneDownloadDelegate : OrvaneWebViewEvents <WKDownloadDelegate>
@end
