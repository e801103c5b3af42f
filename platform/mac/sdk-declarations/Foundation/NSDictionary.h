/*
 * Typed key-value lookup with a mutable subclass. Dictionary literals compile to the factory that
 * takes parallel arrays of objects and keys plus their count.
 */
#pragma once

#import <Foundation/NSObject.h>

// The pointers to the two arrays may be null, which suits a count of 0, but their elements may
// not.
NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsdictionary
@interface NSDictionary<__covariant KeyType, __covariant ObjectType> : NSObject <NSFastEnumeration>
// https://developer.apple.com/documentation/foundation/nsdictionary/1574184-dictionarywithobjects (dictionary literals)
+ (instancetype)dictionaryWithObjects:(const ObjectType _Nonnull[_Nullable])objects
                              forKeys:(const id _Nonnull[_Nullable])keys
                                count:(NSUInteger)cnt;
// https://developer.apple.com/documentation/foundation/nsdictionary/1574180-dictionary
+ (instancetype)dictionary;
// https://developer.apple.com/documentation/foundation/nsdictionary/1414347-objectforkey
- (nullable ObjectType)objectForKey:(KeyType)aKey;
// A missing key yields nil, not an error.
@end

// https://developer.apple.com/documentation/foundation/nsmutabledictionary
@interface NSMutableDictionary<KeyType, ObjectType> : NSDictionary<KeyType, ObjectType>
// https://developer.apple.com/documentation/foundation/nsmutabledictionary/1411616-setobject
- (void)setObject:(ObjectType)anObject forKey:(KeyType)aKey;
// Setting an existing key replaces its value. Keys are copied, so they must support copying.
@end

@interface NSMutableDictionary<KeyType, ObjectType> (NSMutableDictionaryCreation)
// https://developer.apple.com/documentation/foundation/nsmutabledictionary/initwithcapacity:
- (instancetype)initWithCapacity:(NSUInteger)numItems;
// Capacity is a hint, not a limit.
@end

NS_ASSUME_NONNULL_END
