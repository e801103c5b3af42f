#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/webkit/wkpreferences
@interface WKPreferences : NSObject
// https://developer.apple.com/documentation/webkit/wkpreferences/javascriptcanopenwindowsautomatically
@property BOOL javaScriptCanOpenWindowsAutomatically;
// https://developer.apple.com/documentation/webkit/wkpreferences/iselementfullscreenenabled
@property(getter=isElementFullscreenEnabled) BOOL elementFullscreenEnabled API_AVAILABLE(macos(12.3));
@end

NS_ASSUME_NONNULL_END
