/*
 * Declares an Objective-C class with no members of its own, enough to name its type in signatures.
 */
#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/webkit/wkwindowfeatures
@interface WKWindowFeatures : NSObject
@end

NS_ASSUME_NONNULL_END
