#pragma once

#import <Foundation/NSError.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsurlerrordomain
extern NSErrorDomain const NSURLErrorDomain;

enum : NSInteger {
    // https://developer.apple.com/documentation/foundation/nsurlerrorunknown
    NSURLErrorUnknown = -1,
    // https://developer.apple.com/documentation/foundation/nsurlerrorbadurl
    NSURLErrorBadURL = -1000,
    // https://developer.apple.com/documentation/foundation/nsurlerrorfiledoesnotexist
    NSURLErrorFileDoesNotExist = -1100,
};

NS_ASSUME_NONNULL_END
