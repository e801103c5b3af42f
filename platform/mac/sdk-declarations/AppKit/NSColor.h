#pragma once

#import "Foundation/NSObject.h"

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nscolor
@interface NSColor : NSObject <NSCopying>
// https://developer.apple.com/documentation/appkit/nscolor/init(srgbred:green:blue:alpha:)
+ (NSColor*)colorWithSRGBRed:(CGFloat)red green:(CGFloat)green blue:(CGFloat)blue alpha:(CGFloat)alpha;
@end

NS_ASSUME_NONNULL_END
