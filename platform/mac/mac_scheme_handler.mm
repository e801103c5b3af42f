#import "platform/mac/mac_scheme_handler.h"

#include <unordered_map>
#include <utility>

#include "platform/mac/mac_scheme_task.h"

@implementation OrvaneSchemeHandler {
    std::shared_ptr<orvane::platform::SchemeHandler> _handler;
    // The stop flags of the tasks not yet ended, by task.
    std::unordered_map<const void*, std::shared_ptr<bool>> _stopFlags;
}

- (instancetype)initWithHandler:(std::shared_ptr<orvane::platform::SchemeHandler>)handler {
    if ((self = [super init])) _handler = std::move(handler);
    return self;
}

- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask {
    const void* key = (__bridge const void*)urlSchemeTask;
    auto stopped = std::make_shared<bool>(false);
    _stopFlags[key] = stopped;
    {
        // Without a handler the task goes unanswered, and fails its request as it goes away.
        orvane::mac::MacSchemeTask task(urlSchemeTask, stopped);
        // Held for the call, so that a view closed from inside the handler cannot free it.
        if (std::shared_ptr<orvane::platform::SchemeHandler> handler = _handler) handler->start(task);
    }
    _stopFlags.erase(key);
}

// The core's handler answers every task before start returns, so WebKit stops only tasks that
// have ended; the flag keeps any other from being answered after the stop.
- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask {
    auto found = _stopFlags.find((__bridge const void*)urlSchemeTask);
    if (found != _stopFlags.end()) *found->second = true;
}

@end
