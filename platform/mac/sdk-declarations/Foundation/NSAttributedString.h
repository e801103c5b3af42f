/*
 * Pairs text with styling attributes and lets differently styled pieces be joined.
 */
#pragma once

#import <Foundation/NSDictionary.h>
#import <Foundation/NSObject.h>
#import <Foundation/NSString.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsattributedstring/key
typedef NSString* NSAttributedStringKey;

// https://developer.apple.com/documentation/foundation/nsattributedstring
@interface NSAttributedString : NSObject
// https://developer.apple.com/documentation/foundation/nsattributedstring/1408136-initwithstring
- (instancetype)initWithString:(NSString*)str attributes:(nullable NSDictionary<NSAttributedStringKey, id>*)attrs;
// The attributes given here cover the whole string, and nil means none.
@end

// https://developer.apple.com/documentation/foundation/nsmutableattributedstring
@interface NSMutableAttributedString : NSAttributedString
// https://developer.apple.com/documentation/foundation/nsmutableattributedstring/1417879-appendattributedstring
- (void)appendAttributedString:(NSAttributedString*)attrString;
// Appending keeps each piece's own attributes, so mixed styling is built by adding one separately
// styled string after another.
@end

NS_ASSUME_NONNULL_END
