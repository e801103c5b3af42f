/*
 * Gives access to colours in two ways: built from explicit components, or taken from a system
 * colour that follows the current light or dark appearance.
 */
#pragma once

#import <CoreGraphics/CGGeometry.h>
#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nscolor
@interface NSColor : NSObject
// https://developer.apple.com/documentation/appkit/nscolor/init(calibratedred:green:blue:alpha:)
+ (NSColor*)colorWithCalibratedRed:(CGFloat)red green:(CGFloat)green blue:(CGFloat)blue alpha:(CGFloat)alpha;
// https://developer.apple.com/documentation/appkit/nscolor/secondarylabelcolor
@property (class, strong, readonly) NSColor* secondaryLabelColor API_AVAILABLE(macos(10.10));
// https://developer.apple.com/documentation/appkit/nscolor/init(srgbred:green:blue:alpha:)
+ (NSColor*)colorWithSRGBRed:(CGFloat)red green:(CGFloat)green blue:(CGFloat)blue alpha:(CGFloat)alpha
    API_AVAILABLE(macos(10.7));
// The two factories use different colour spaces, so equal component numbers need not look the
// same.
@end

NS_ASSUME_NONNULL_END
