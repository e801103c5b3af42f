/*
 * Provides the standard system font at a requested size, given in points.
 */
#pragma once

#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nsfont
@interface NSFont : NSObject
// https://developer.apple.com/documentation/appkit/nsfont/systemfont(ofsize:)
+ (NSFont*)systemFontOfSize:(CGFloat)fontSize;
@end

NS_ASSUME_NONNULL_END
