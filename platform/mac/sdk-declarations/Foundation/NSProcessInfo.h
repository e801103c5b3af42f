#pragma once

#import <Foundation/NSObject.h>
#import <Foundation/NSString.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/processinfo
@interface NSProcessInfo : NSObject
// https://developer.apple.com/documentation/foundation/processinfo/processinfo
@property (class, readonly, strong) NSProcessInfo* processInfo;
// https://developer.apple.com/documentation/foundation/processinfo/operatingsystemversionstring
@property (readonly, copy) NSString* operatingSystemVersionString;
@end

NS_ASSUME_NONNULL_END
