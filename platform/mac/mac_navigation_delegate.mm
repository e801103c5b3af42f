#import "platform/mac/mac_navigation_delegate.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#import <Foundation/NSURLRequest.h>
#import <Foundation/NSURLResponse.h>
#import <WebKit/WebKit.h>

#include "platform/url_scheme.h"
#include "platform/mac/mac_text.h"
#include "platform/mac/mac_user_gesture.h"

namespace {

// Whether `url` lies under `scheme`, compared without regard to case.
bool isUnderScheme(const std::optional<std::string>& url, const std::string& scheme) {
    return url && !scheme.empty() && orvane::lowerCaseScheme(*url) == orvane::lowerCaseScheme(scheme + ":");
}

WKNavigationActionPolicy actionPolicyOf(orvane::platform::NavigationPolicy policy) {
    switch (policy) {
    case orvane::platform::NavigationPolicy::Cancel:
        return WKNavigationActionPolicyCancel;
    case orvane::platform::NavigationPolicy::Allow:
        return WKNavigationActionPolicyAllow;
    case orvane::platform::NavigationPolicy::Download:
        return WKNavigationActionPolicyDownload;
    }
    return WKNavigationActionPolicyCancel;
}

WKNavigationResponsePolicy responsePolicyOf(orvane::platform::ResponsePolicy policy) {
    return policy == orvane::platform::ResponsePolicy::Download ? WKNavigationResponsePolicyDownload
                                                                : WKNavigationResponsePolicyAllow;
}

}  // namespace

@interface OrvaneNavigationDelegate ()
- (void)handOverOwnSchemeDownload:(const std::string&)url;
@end

@implementation OrvaneNavigationDelegate {
    OrvaneDownloadDelegate* _downloads;
    std::string _ownScheme;
}

- (instancetype)initWithDelegate:(orvane::platform::WebViewDelegate&)delegate
                       downloads:(OrvaneDownloadDelegate*)downloads
                       ownScheme:(std::string)ownScheme {
    if ((self = [super initWithDelegate:delegate])) {
        _downloads = downloads;
        _ownScheme = std::move(ownScheme);
    }
    return self;
}

// Asked after WebKit has its decision: the delegate may close the web view as it starts. Held
// for the call, as the view's close releases this object.
- (void)handOverOwnSchemeDownload:(const std::string&)url {
    OrvaneNavigationDelegate* held = self;
    if (orvane::platform::WebViewDelegate* delegate = held.delegate) delegate->downloadFromOwnScheme({url, std::nullopt});
}

// Each decision is asked of the delegate first and handed to WebKit after: the delegate may
// close the web view while it decides, and the handler is WebKit's own.
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)navigationAction
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler {
    orvane::platform::WebViewDelegate* delegate = self.delegate;
    if (!delegate) return decisionHandler(WKNavigationActionPolicyCancel);
    orvane::platform::NavigationAction action;
    action.shouldPerformDownload = navigationAction.shouldPerformDownload;
    action.url = orvane::mac::urlText(navigationAction.request.URL);
    action.userGesture = orvane::mac::isUserGesture(navigationAction);
    const orvane::platform::NavigationPolicy policy = delegate->decidePolicyForNavigationAction(action);
    if (policy == orvane::platform::NavigationPolicy::Download && isUnderScheme(action.url, _ownScheme)) {
        decisionHandler(WKNavigationActionPolicyCancel);
        return [self handOverOwnSchemeDownload:*action.url];
    }
    decisionHandler(actionPolicyOf(policy));
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)navigationResponse
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler {
    orvane::platform::WebViewDelegate* delegate = self.delegate;
    if (!delegate) return decisionHandler(WKNavigationResponsePolicyCancel);
    orvane::platform::NavigationResponse response;
    response.canShowMIMEType = navigationResponse.canShowMIMEType;
    response.url = orvane::mac::urlText(navigationResponse.response.URL);
    const orvane::platform::ResponsePolicy policy = delegate->decidePolicyForNavigationResponse(response);
    if (policy == orvane::platform::ResponsePolicy::Download && isUnderScheme(response.url, _ownScheme)) {
        decisionHandler(WKNavigationResponsePolicyCancel);
        return [self handOverOwnSchemeDownload:*response.url];
    }
    decisionHandler(responsePolicyOf(policy));
}

- (void)webView:(WKWebView*)webView didFinishNavigation:(WKNavigation*)navigation {
    if (orvane::platform::WebViewDelegate* delegate = self.delegate) delegate->didFinishNavigation();
}

- (void)webView:(WKWebView*)webView didFailNavigation:(WKNavigation*)navigation withError:(NSError*)error {
    if (orvane::platform::WebViewDelegate* delegate = self.delegate) delegate->didFailNavigation();
}

- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView {
    if (orvane::platform::WebViewDelegate* delegate = self.delegate) delegate->webContentProcessDidTerminate();
}

- (void)webView:(WKWebView*)webView
     navigationAction:(WKNavigationAction*)navigationAction
    didBecomeDownload:(WKDownload*)download {
    download.delegate = _downloads;
}

- (void)webView:(WKWebView*)webView
    navigationResponse:(WKNavigationResponse*)navigationResponse
     didBecomeDownload:(WKDownload*)download {
    download.delegate = _downloads;
}

@end
