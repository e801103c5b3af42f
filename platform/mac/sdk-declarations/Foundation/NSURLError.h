#pragma once

#import <Foundation/NSError.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsurlerrordomain
extern NSErrorDomain const NSURLErrorDomain;

// https://developer.apple.com/documentation/foundation/1508628-url_loading_system_error_codes
enum : NSInteger {
    NSURLErrorUnknown = -1,
    NSURLErrorBadURL = -1000,
    NSURLErrorResourceUnavailable = -1008,
};

NS_ASSUME_NONNULL_END
