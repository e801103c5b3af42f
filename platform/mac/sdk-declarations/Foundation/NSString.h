#pragma once

#import "Foundation/NSObject.h"

NS_ASSUME_NONNULL_BEGIN

@class NSData;

typedef NSUInteger NSStringEncoding;
// https://developer.apple.com/documentation/foundation/nsutf8stringencoding
enum : NSStringEncoding { NSUTF8StringEncoding = 4 };

// https://developer.apple.com/documentation/foundation/nsstring
@interface NSString : NSObject <NSCopying>
// https://developer.apple.com/documentation/foundation/nsstring/init(bytes:length:encoding:)
- (nullable instancetype)initWithBytes:(const void*)bytes length:(NSUInteger)len encoding:(NSStringEncoding)encoding;
// https://developer.apple.com/documentation/foundation/nsstring/init(utf8string:)
- (nullable instancetype)initWithUTF8String:(const char*)nullTerminatedCString;
// https://developer.apple.com/documentation/foundation/nsstring/data(using:allowlossyconversion:)
- (nullable NSData*)dataUsingEncoding:(NSStringEncoding)encoding allowLossyConversion:(BOOL)lossy;
// https://developer.apple.com/documentation/foundation/nsstring/isequal(to:)
- (BOOL)isEqualToString:(NSString*)aString;
@property(readonly) NSUInteger length;
@end

NS_ASSUME_NONNULL_END
