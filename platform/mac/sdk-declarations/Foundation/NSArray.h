#pragma once

#import "Foundation/NSObject.h"

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsfastenumeration
typedef struct {
    unsigned long state;
    id __unsafe_unretained _Nullable* _Nullable itemsPtr;
    unsigned long* _Nullable mutationsPtr;
    unsigned long extra[5];
} NSFastEnumerationState;

@protocol NSFastEnumeration
- (NSUInteger)countByEnumeratingWithState:(NSFastEnumerationState*)state
                                  objects:(id __unsafe_unretained _Nullable[_Nonnull])buffer
                                    count:(NSUInteger)len;
@end

// https://developer.apple.com/documentation/foundation/nsarray
@interface NSArray<__covariant ObjectType> : NSObject <NSCopying, NSFastEnumeration>
// https://developer.apple.com/documentation/foundation/nsarray/count
@property(readonly) NSUInteger count;
@end

// https://developer.apple.com/documentation/foundation/nsmutablearray
@interface NSMutableArray<ObjectType> : NSArray <ObjectType>
// https://developer.apple.com/documentation/foundation/nsmutablearray/init(capacity:)
- (instancetype)initWithCapacity:(NSUInteger)numItems;
// https://developer.apple.com/documentation/foundation/nsmutablearray/add(_:)
- (void)addObject:(ObjectType)anObject;
@end

NS_ASSUME_NONNULL_END
