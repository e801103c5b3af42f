/*
 * Builds error objects from a domain, a code and optional details.
 */
#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSString;
@class NSDictionary<KeyType, ObjectType>;

// A code has meaning within its domain alone, so compare both when identifying an error.
typedef NSString* NSErrorDomain;

// https://developer.apple.com/documentation/foundation/nserror
@interface NSError : NSObject <NSCopying>
// https://developer.apple.com/documentation/foundation/nserror/init(domain:code:userinfo:)
+ (instancetype)errorWithDomain:(NSErrorDomain)domain
                           code:(NSInteger)code
                       userInfo:(nullable NSDictionary<NSString*, id>*)dict;
@end

NS_ASSUME_NONNULL_END
