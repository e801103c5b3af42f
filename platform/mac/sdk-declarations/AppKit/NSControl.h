/*
 * Adds a text value to views; the string is copied when it is set.
 */
#pragma once

#import <AppKit/NSView.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nscontrol
@interface NSControl : NSView
// https://developer.apple.com/documentation/appkit/nscontrol/stringvalue
@property (copy) NSString* stringValue;
@end

NS_ASSUME_NONNULL_END
