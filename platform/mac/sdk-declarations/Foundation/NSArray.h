/*
 * Typed ordered collections, with a mutable subclass that grows by appending. Array literals
 * compile to the factory taking objects and a count.
 */
#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsarray
@interface NSArray<__covariant ObjectType> : NSObject <NSFastEnumeration>
// https://developer.apple.com/documentation/foundation/nsarray/1460096-arraywithobjects (array literals)
+ (instancetype)arrayWithObjects:(const ObjectType _Nonnull[_Nonnull])objects count:(NSUInteger)cnt;
// https://developer.apple.com/documentation/foundation/nsarray/1460120-array
+ (instancetype)array;
// https://developer.apple.com/documentation/foundation/nsarray/count
@property (readonly) NSUInteger count;
// The covariant parameter lets an array of a subclass stand in for an array of its base class; the
// mutable type omits it because it accepts writes.
@end

// https://developer.apple.com/documentation/foundation/nsmutablearray
@interface NSMutableArray<ObjectType> : NSArray<ObjectType>
// https://developer.apple.com/documentation/foundation/nsmutablearray/1411726-addobject
- (void)addObject:(ObjectType)anObject;
@end

@interface NSMutableArray<ObjectType> (NSMutableArrayCreation)
// https://developer.apple.com/documentation/foundation/nsmutablearray/initwithcapacity:
- (instancetype)initWithCapacity:(NSUInteger)numItems;
// Capacity is a hint; the count still starts at 0.
@end

NS_ASSUME_NONNULL_END
