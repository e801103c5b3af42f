#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSString;

typedef NSString* NSAppearanceName;

// https://developer.apple.com/documentation/appkit/nsappearance/name-swift.struct/aqua
extern NSAppearanceName const NSAppearanceNameAqua API_AVAILABLE(macos(10.9));

// https://developer.apple.com/documentation/appkit/nsappearance
API_AVAILABLE(macos(10.9))
@interface NSAppearance : NSObject
// https://developer.apple.com/documentation/appkit/nsappearance/init(named:)
+ (nullable NSAppearance*)appearanceNamed:(NSAppearanceName)name;
@end

NS_ASSUME_NONNULL_END
