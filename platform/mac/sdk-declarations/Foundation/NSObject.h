#pragma once

#import "Foundation/NSObjCRuntime.h"

NS_ASSUME_NONNULL_BEGIN

@class NSString;

// https://developer.apple.com/documentation/objectivec/nsobjectprotocol
@protocol NSObject
- (BOOL)isEqual:(nullable id)object;
// https://developer.apple.com/documentation/objectivec/1418956-nsobject/iskind(of:)
- (BOOL)isKindOfClass:(Class)aClass;
@end

// https://developer.apple.com/documentation/foundation/nscopying
@protocol NSCopying
- (id)copyWithZone:(nullable struct _NSZone*)zone;
@end

// https://developer.apple.com/documentation/objectivec/nsobject-swift.class
__attribute__((objc_root_class))
@interface NSObject <NSObject>
+ (instancetype)alloc;
+ (instancetype)new;
+ (Class)class;
- (instancetype)init;
// https://developer.apple.com/documentation/objectivec/nsobject-swift.class/copy()
- (id)copy;
@end

NS_ASSUME_NONNULL_END
