#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsvalue
@interface NSValue : NSObject
// https://developer.apple.com/documentation/foundation/nsvalue/1412365-objctype
@property (readonly) const char* objCType NS_RETURNS_INNER_POINTER;
@end

// https://developer.apple.com/documentation/foundation/nsnumber
@interface NSNumber : NSValue
// https://developer.apple.com/documentation/foundation/nsnumber/1551475-numberwithbool (boxed literals)
+ (NSNumber*)numberWithBool:(BOOL)value;
// https://developer.apple.com/documentation/foundation/nsnumber/1551463-numberwithinteger
+ (NSNumber*)numberWithInteger:(NSInteger)value;
// https://developer.apple.com/documentation/foundation/nsnumber/numberwithlonglong:
+ (NSNumber*)numberWithLongLong:(long long)value;
// https://developer.apple.com/documentation/foundation/nsnumber/numberwithunsignedlonglong:
+ (NSNumber*)numberWithUnsignedLongLong:(unsigned long long)value;
// https://developer.apple.com/documentation/foundation/nsnumber/numberwithdouble:
+ (NSNumber*)numberWithDouble:(double)value;
// https://developer.apple.com/documentation/foundation/nsnumber/1410865-boolvalue
@property (readonly) BOOL boolValue;
// https://developer.apple.com/documentation/foundation/nsnumber/1416870-longlongvalue
@property (readonly) long long longLongValue;
// https://developer.apple.com/documentation/foundation/nsnumber/1417269-unsignedlonglongvalue
@property (readonly) unsigned long long unsignedLongLongValue;
// https://developer.apple.com/documentation/foundation/nsnumber/1407561-doublevalue
@property (readonly) double doubleValue;
@end

NS_ASSUME_NONNULL_END
