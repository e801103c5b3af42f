/*
 * Captures the current moment and expresses it as seconds since the start of 1970 UTC, including
 * fractions.
 */
#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsdate
@interface NSDate : NSObject
// https://developer.apple.com/documentation/foundation/nsdate/1591054-date
+ (instancetype)date;
// https://developer.apple.com/documentation/foundation/nsdate/1407504-timeintervalsince1970
@property (readonly) NSTimeInterval timeIntervalSince1970;
@end

NS_ASSUME_NONNULL_END
