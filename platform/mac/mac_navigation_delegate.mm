#import "platform/mac/mac_navigation_delegate.h"

#import <Foundation/NSURLRequest.h>
#import <Foundation/NSURLResponse.h>
#import <WebKit/WebKit.h>

#include "platform/mac/mac_text.h"

namespace {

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

@implementation OrvaneNavigationDelegate {
    OrvaneDownloadDelegate* _downloads;
}

- (instancetype)initWithDelegate:(orvane::platform::WebViewDelegate&)delegate
                       downloads:(OrvaneDownloadDelegate*)downloads {
    if ((self = [super initWithDelegate:delegate])) _downloads = downloads;
    return self;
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
    decisionHandler(actionPolicyOf(delegate->decidePolicyForNavigationAction(action)));
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)navigationResponse
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler {
    orvane::platform::WebViewDelegate* delegate = self.delegate;
    if (!delegate) return decisionHandler(WKNavigationResponsePolicyCancel);
    orvane::platform::NavigationResponse response;
    response.canShowMIMEType = navigationResponse.canShowMIMEType;
    response.url = orvane::mac::urlText(navigationResponse.response.URL);
    decisionHandler(responsePolicyOf(delegate->decidePolicyForNavigationResponse(response)));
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
