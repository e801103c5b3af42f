#pragma once

#import <Foundation/NSObject.h>

#include "platform/web_view.h"

// The base of the objects that hear one web view's WebKit events for the core's delegate.
// WebKit may still call them after the core's web view is gone (a download's delegate, a
// message handler the content controller holds), so the web view detaches them as it goes, and
// a detached object declines whatever WebKit asks (it cancels, chooses nothing, confirms nothing).
@interface OrvaneWebViewEvents : NSObject
- (instancetype)initWithDelegate:(orvane::platform::WebViewDelegate&)delegate;
// The delegate while attached; null after detach.
@property(readonly) orvane::platform::WebViewDelegate* delegate;
- (void)detach;
@end
