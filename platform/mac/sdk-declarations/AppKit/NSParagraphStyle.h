/*
 * Splits paragraph layout into a base type and a mutable subclass.
 */
#pragma once

#import <AppKit/NSText.h>
#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nsparagraphstyle
@interface NSParagraphStyle : NSObject
@end

// https://developer.apple.com/documentation/appkit/nsmutableparagraphstyle
@interface NSMutableParagraphStyle : NSParagraphStyle
// https://developer.apple.com/documentation/appkit/nsmutableparagraphstyle/alignment
@property NSTextAlignment alignment;
// Set the alignment before storing the style in an attributes dictionary.
@end

NS_ASSUME_NONNULL_END
