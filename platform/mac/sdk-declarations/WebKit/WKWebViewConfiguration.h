#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSString;
@class WKPreferences;
@class WKUserContentController;
@class WKWebpagePreferences;
@class WKWebsiteDataStore;
@protocol WKURLSchemeHandler;

// https://developer.apple.com/documentation/webkit/wkwebviewconfiguration
@interface WKWebViewConfiguration : NSObject <NSCopying>
// https://developer.apple.com/documentation/webkit/wkwebviewconfiguration/websitedatastore
@property(strong) WKWebsiteDataStore* websiteDataStore;
// https://developer.apple.com/documentation/webkit/wkwebviewconfiguration/usercontentcontroller
@property(strong) WKUserContentController* userContentController;
// https://developer.apple.com/documentation/webkit/wkwebviewconfiguration/preferences
@property(strong) WKPreferences* preferences;
// https://developer.apple.com/documentation/webkit/wkwebviewconfiguration/defaultwebpagepreferences
@property(null_resettable, copy) WKWebpagePreferences* defaultWebpagePreferences API_AVAILABLE(macos(10.15));
// https://developer.apple.com/documentation/webkit/wkwebviewconfiguration/seturlschemehandler(_:forurlscheme:)
- (void)setURLSchemeHandler:(nullable id<WKURLSchemeHandler>)urlSchemeHandler
               forURLScheme:(NSString*)urlScheme API_AVAILABLE(macos(10.13));
@end

NS_ASSUME_NONNULL_END
