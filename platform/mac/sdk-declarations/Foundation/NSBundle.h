/*
 * Finds the running application's bundle, its information dictionary and its resource directory.
 */
#pragma once

#import <Foundation/NSDictionary.h>
#import <Foundation/NSObject.h>
#import <Foundation/NSString.h>
#import <Foundation/NSURL.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/bundle
@interface NSBundle : NSObject
// https://developer.apple.com/documentation/foundation/bundle/main
@property (class, readonly, strong) NSBundle* mainBundle;
// https://developer.apple.com/documentation/foundation/bundle/infodictionary
@property (nullable, readonly, copy) NSDictionary<NSString*, id>* infoDictionary;
// https://developer.apple.com/documentation/foundation/bundle/resourceurl
@property (nullable, readonly, copy) NSURL* resourceURL;
// Both lookups are nullable, and dictionary values are untyped, so check for nil and for the
// expected class before use.
@end

NS_ASSUME_NONNULL_END
