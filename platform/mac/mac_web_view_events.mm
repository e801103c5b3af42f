#import "platform/mac/mac_web_view_events.h"

@implementation OrvaneWebViewEvents {
    orvane::platform::WebViewDelegate* _delegate;
}

- (instancetype)initWithDelegate:(orvane::platform::WebViewDelegate&)delegate {
    if ((self = [super init])) _delegate = &delegate;
    return self;
}

- (orvane::platform::WebViewDelegate*)delegate {
    return _delegate;
}

- (void)detach {
    _delegate = nullptr;
}

@end
