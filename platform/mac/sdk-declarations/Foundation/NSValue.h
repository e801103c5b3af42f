#pragma once

#import "Foundation/NSObject.h"

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsvalue
@interface NSValue : NSObject <NSCopying>
@end

// https://developer.apple.com/documentation/foundation/nsnumber
@interface NSNumber : NSValue
// https://developer.apple.com/documentation/foundation/nsnumber/init(value:)-6zh4o (the BOOL form)
+ (NSNumber*)numberWithBool:(BOOL)value;
// https://developer.apple.com/documentation/foundation/nsnumber/init(value:) (the long long form)
+ (NSNumber*)numberWithLongLong:(long long)value;
// https://developer.apple.com/documentation/foundation/nsnumber/init(value:) (the unsigned long long form)
+ (NSNumber*)numberWithUnsignedLongLong:(unsigned long long)value;
// https://developer.apple.com/documentation/foundation/nsnumber/init(value:) (the double form)
+ (NSNumber*)numberWithDouble:(double)value;
// https://developer.apple.com/documentation/foundation/nsnumber/doublevalue
@property(readonly) double doubleValue;
// https://developer.apple.com/documentation/foundation/nsnumber/boolvalue
@property(readonly) BOOL boolValue;
@end

NS_ASSUME_NONNULL_END
