#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsnull
@interface NSNull : NSObject <NSCopying>
// https://developer.apple.com/documentation/foundation/nsnull/init()
+ (NSNull*)null;
@end

NS_ASSUME_NONNULL_END
