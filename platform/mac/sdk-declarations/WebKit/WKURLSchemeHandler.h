#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class WKWebView;
@protocol WKURLSchemeTask;

// https://developer.apple.com/documentation/webkit/wkurlschemehandler
API_AVAILABLE(macos(10.13))
@protocol WKURLSchemeHandler <NSObject>
@required
// https://developer.apple.com/documentation/webkit/wkurlschemehandler/webview(_:start:)
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
// https://developer.apple.com/documentation/webkit/wkurlschemehandler/webview(_:stop:)
- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
@end

NS_ASSUME_NONNULL_END
