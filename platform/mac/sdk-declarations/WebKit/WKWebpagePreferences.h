#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/webkit/wkwebpagepreferences
API_AVAILABLE(macos(10.15))
@interface WKWebpagePreferences : NSObject
// https://developer.apple.com/documentation/webkit/wkwebpagepreferences/allowscontentjavascript
@property BOOL allowsContentJavaScript API_AVAILABLE(macos(11.0));
@end

NS_ASSUME_NONNULL_END
