#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/webkit/wknavigation
@interface WKNavigation : NSObject
@end

NS_ASSUME_NONNULL_END
