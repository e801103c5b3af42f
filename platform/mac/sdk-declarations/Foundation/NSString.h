#pragma once

#import <Foundation/NSObject.h>

@class NSData;

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsstringencoding
typedef NSUInteger NSStringEncoding;
// https://developer.apple.com/documentation/foundation/nsutf8stringencoding
enum { NSUTF8StringEncoding = 4 };

// https://developer.apple.com/documentation/foundation/nsstring
@interface NSString : NSObject
// https://developer.apple.com/documentation/foundation/nsstring/1412128-initwithbytes
- (nullable instancetype)initWithBytes:(const void*)bytes length:(NSUInteger)len encoding:(NSStringEncoding)encoding;
// https://developer.apple.com/documentation/foundation/nsstring/utf8string
@property (nullable, readonly) const char* UTF8String NS_RETURNS_INNER_POINTER;
// https://developer.apple.com/documentation/foundation/nsstring/length
@property (readonly) NSUInteger length;
@end

@interface NSString (NSStringExtensionMethods)
// https://developer.apple.com/documentation/foundation/nsstring/datausingencoding:allowlossyconversion:
- (nullable NSData*)dataUsingEncoding:(NSStringEncoding)encoding allowLossyConversion:(BOOL)lossy;
@end

NS_ASSUME_NONNULL_END
