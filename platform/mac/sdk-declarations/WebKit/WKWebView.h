#pragma once

#import <AppKit/NSView.h>

NS_ASSUME_NONNULL_BEGIN

@class NSColor;
@class NSError;
@class NSPrintInfo;
@class NSPrintOperation;
@class NSString;
@class NSURL;
@class NSURLRequest;
@class NSDictionary<KeyType, ObjectType>;
@class WKContentWorld;
@class WKFrameInfo;
@class WKNavigation;
@class WKWebViewConfiguration;
@protocol WKNavigationDelegate;
@protocol WKUIDelegate;

// https://developer.apple.com/documentation/webkit/wkwebview
@interface WKWebView : NSView
// https://developer.apple.com/documentation/webkit/wkwebview/init(frame:configuration:)
- (instancetype)initWithFrame:(CGRect)frame configuration:(WKWebViewConfiguration*)configuration;
// https://developer.apple.com/documentation/webkit/wkwebview/configuration
@property(readonly, copy) WKWebViewConfiguration* configuration;
// https://developer.apple.com/documentation/webkit/wkwebview/navigationdelegate
@property(nullable, weak) id<WKNavigationDelegate> navigationDelegate;
// https://developer.apple.com/documentation/webkit/wkwebview/uidelegate
@property(nullable, weak) id<WKUIDelegate> UIDelegate;
// https://developer.apple.com/documentation/webkit/wkwebview/load(_:)
- (nullable WKNavigation*)loadRequest:(NSURLRequest*)request;
// https://developer.apple.com/documentation/webkit/wkwebview/loadhtmlstring(_:baseurl:)
- (nullable WKNavigation*)loadHTMLString:(NSString*)string baseURL:(nullable NSURL*)baseURL;
// https://developer.apple.com/documentation/webkit/wkwebview/reload()
- (nullable WKNavigation*)reload;
// https://developer.apple.com/documentation/webkit/wkwebview/evaluatejavascript(_:completionhandler:)
- (void)evaluateJavaScript:(NSString*)javaScriptString
         completionHandler:(void (^_Nullable)(_Nullable id result, NSError* _Nullable error))completionHandler;
// https://developer.apple.com/documentation/webkit/wkwebview/callasyncjavascript(_:arguments:in:in:completionhandler:)
- (void)callAsyncJavaScript:(NSString*)functionBody
                  arguments:(nullable NSDictionary<NSString*, id>*)arguments
                    inFrame:(nullable WKFrameInfo*)frame
             inContentWorld:(WKContentWorld*)contentWorld
          completionHandler:(void (^_Nullable)(_Nullable id result, NSError* _Nullable error))completionHandler
    API_AVAILABLE(macos(11.0));
// https://developer.apple.com/documentation/webkit/wkwebview/pagezoom
@property(nonatomic) CGFloat pageZoom API_AVAILABLE(macos(11.0));
// https://developer.apple.com/documentation/webkit/wkwebview/allowsmagnification
@property BOOL allowsMagnification;
// https://developer.apple.com/documentation/webkit/wkwebview/allowsbackforwardnavigationgestures
@property BOOL allowsBackForwardNavigationGestures;
// https://developer.apple.com/documentation/webkit/wkwebview/underpagebackgroundcolor
@property(null_resettable, copy) NSColor* underPageBackgroundColor API_AVAILABLE(macos(12.0));
// https://developer.apple.com/documentation/webkit/wkwebview/printoperation(with:)
- (NSPrintOperation*)printOperationWithPrintInfo:(NSPrintInfo*)printInfo API_AVAILABLE(macos(11.0));
@end

NS_ASSUME_NONNULL_END
