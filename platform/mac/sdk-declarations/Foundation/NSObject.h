#pragma once

#import <Foundation/NSObjCRuntime.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/objectivec/nsobjectprotocol
@protocol NSObject
// https://developer.apple.com/documentation/objectivec/nsobjectprotocol/iskind(of:)
- (BOOL)isKindOfClass:(Class)aClass;
@end

// https://developer.apple.com/documentation/objectivec/nsobject-swift.class
// https://developer.apple.com/documentation/foundation/nscopying
@protocol NSCopying
- (id)copyWithZone:(nullable struct _NSZone*)zone;
@end

__attribute__((objc_root_class))
@interface NSObject <NSObject>
// https://developer.apple.com/documentation/objectivec/nsobject-swift.class/alloc()
+ (instancetype)alloc;
// https://developer.apple.com/documentation/objectivec/nsobject-swift.class/new()
+ (instancetype)new;
// https://developer.apple.com/documentation/objectivec/nsobject-swift.class/init()
- (instancetype)init;
// https://developer.apple.com/documentation/objectivec/nsobject-swift.class/class()
+ (Class)class;
// https://developer.apple.com/documentation/objectivec/nsobject-swift.class/copy()
- (id)copy;
@end

// https://developer.apple.com/documentation/foundation/nsfastenumeration
typedef struct {
    unsigned long state;
    id __unsafe_unretained _Nullable * _Nullable itemsPtr;
    unsigned long* _Nullable mutationsPtr;
    unsigned long extra[5];
} NSFastEnumerationState;

@protocol NSFastEnumeration
- (NSUInteger)countByEnumeratingWithState:(NSFastEnumerationState*)state
                                  objects:(id __unsafe_unretained _Nullable[_Nonnull])buffer
                                    count:(NSUInteger)len;
@end

NS_ASSUME_NONNULL_END
