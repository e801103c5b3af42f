#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSURL;


// https://developer.apple.com/documentation/foundation/nsurlrequest/cachepolicy-swift.enum
typedef NS_ENUM(NSUInteger, NSURLRequestCachePolicy){
    NSURLRequestUseProtocolCachePolicy = 0,
};

// https://developer.apple.com/documentation/foundation/nsurlrequest
@interface NSURLRequest : NSObject <NSCopying>
// https://developer.apple.com/documentation/foundation/nsurlrequest/init(url:cachepolicy:timeoutinterval:)
+ (instancetype)requestWithURL:(NSURL*)URL
                   cachePolicy:(NSURLRequestCachePolicy)cachePolicy
               timeoutInterval:(NSTimeInterval)timeoutInterval;
// https://developer.apple.com/documentation/foundation/nsurlrequest/url
@property(nullable, readonly, copy) NSURL* URL;
@end

NS_ASSUME_NONNULL_END
