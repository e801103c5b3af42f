#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/webkit/wkcontentworld
API_AVAILABLE(macos(11.0))
@interface WKContentWorld : NSObject
// https://developer.apple.com/documentation/webkit/wkcontentworld/page
@property(class, readonly) WKContentWorld* pageWorld;
@end

NS_ASSUME_NONNULL_END
