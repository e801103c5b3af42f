#pragma once

#import "Foundation/NSArray.h"

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsdictionary
@interface NSDictionary<__covariant KeyType, __covariant ObjectType> : NSObject <NSCopying, NSFastEnumeration>
// https://developer.apple.com/documentation/foundation/nsdictionary/count
@property(readonly) NSUInteger count;
// https://developer.apple.com/documentation/foundation/nsdictionary/object(forkey:)
- (nullable ObjectType)objectForKey:(KeyType)aKey;
@end

// https://developer.apple.com/documentation/foundation/nsmutabledictionary
@interface NSMutableDictionary<KeyType, ObjectType> : NSDictionary <KeyType, ObjectType>
// https://developer.apple.com/documentation/foundation/nsmutabledictionary/init(capacity:)
- (instancetype)initWithCapacity:(NSUInteger)numItems;
// https://developer.apple.com/documentation/foundation/nsmutabledictionary/setobject(_:forkey:)
- (void)setObject:(ObjectType)anObject forKey:(KeyType<NSCopying>)aKey;
@end

NS_ASSUME_NONNULL_END
