#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSURL;
@class NSString;
@class NSDictionary<KeyType, ObjectType>;

// https://developer.apple.com/documentation/foundation/nsurlresponse
@interface NSURLResponse : NSObject <NSCopying>
// https://developer.apple.com/documentation/foundation/nsurlresponse/url
@property(nullable, readonly, copy) NSURL* URL;
@end

// https://developer.apple.com/documentation/foundation/nshttpurlresponse
@interface NSHTTPURLResponse : NSURLResponse
// https://developer.apple.com/documentation/foundation/httpurlresponse/init(url:statuscode:httpversion:headerfields:)
- (nullable instancetype)initWithURL:(NSURL*)url
                          statusCode:(NSInteger)statusCode
                         HTTPVersion:(nullable NSString*)HTTPVersion
                        headerFields:(nullable NSDictionary<NSString*, NSString*>*)headerFields;
@end

NS_ASSUME_NONNULL_END
