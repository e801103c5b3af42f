#pragma once

// The base of our declarations of Apple's SDK: the availability attribute, the enumeration
// macros and the basic types, spelled as the SDK spells them so that the backend's source reads
// the same against the real headers. Only what the declarations use is here.
// https://developer.apple.com/documentation/objectivec/nsinteger
// https://developer.apple.com/documentation/swift/marking-api-availability-in-objective-c

#import "objc/objc.h"

// API_AVAILABLE(macos(11.3)) becomes clang's availability attribute for macOS. Clang checks it
// only for Apple targets, so on Linux it records the version without enforcing it.
#define ORVANE_SDK_AVAILABILITY_macos(version) macos, introduced = version
#define API_AVAILABLE(platform) __attribute__((availability(ORVANE_SDK_AVAILABILITY_##platform)))

#define NS_ASSUME_NONNULL_BEGIN _Pragma("clang assume_nonnull begin")
#define NS_ASSUME_NONNULL_END _Pragma("clang assume_nonnull end")

typedef long NSInteger;
typedef unsigned long NSUInteger;
typedef double CGFloat;

#define NS_ENUM(type, name) enum name : type name; enum name : type
#define NS_OPTIONS(type, name) enum name : type name; enum name : type
#define NS_STRING_ENUM
#define NS_TYPED_EXTENSIBLE_ENUM
