/*
 * Wraps an existing memory block as an object without copying it.
 */
#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsdata
@interface NSData : NSObject <NSCopying>
// https://developer.apple.com/documentation/foundation/nsdata/init(bytesnocopy:length:deallocator:)
- (instancetype)initWithBytesNoCopy:(void*)bytes
                             length:(NSUInteger)length
                        deallocator:(nullable void (^)(void* bytes, NSUInteger length))deallocator API_AVAILABLE(macos(10.9));
// https://developer.apple.com/documentation/foundation/nsdata/bytes
@property(readonly) const void* bytes;
// https://developer.apple.com/documentation/foundation/nsdata/length
@property(readonly) NSUInteger length;
// The bytes must stay valid until the deallocator runs; with a nil deallocator the caller stays
// responsible for freeing them.
@end

NS_ASSUME_NONNULL_END
