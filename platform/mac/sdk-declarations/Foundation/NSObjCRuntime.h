#pragma once

#include <os/availability.h>

// The Objective-C basics that <objc/objc.h> and Foundation's NSObjCRuntime.h give: on arm64 BOOL
// is bool. https://developer.apple.com/documentation/objectivec/bool
typedef bool BOOL;
#define YES __objc_yes
#define NO __objc_no
#ifndef nil
#define nil nullptr
#endif

// https://developer.apple.com/documentation/objectivec/nsinteger
typedef long NSInteger;
// https://developer.apple.com/documentation/objectivec/nsuinteger
typedef unsigned long NSUInteger;

// https://developer.apple.com/documentation/foundation/nstimeinterval
typedef double NSTimeInterval;

#define NS_ENUM(type, name) enum name : type name; enum name : type
// As Apple defines it for C++: the options are an integer type, so that they combine with |.
#define NS_OPTIONS(type, name) type name; enum : type
#define NS_ASSUME_NONNULL_BEGIN _Pragma("clang assume_nonnull begin")
#define NS_ASSUME_NONNULL_END _Pragma("clang assume_nonnull end")
#define NS_RETURNS_INNER_POINTER __attribute__((objc_returns_inner_pointer))
#define NS_REQUIRES_NIL_TERMINATION __attribute__((sentinel(0, 1)))
#define NS_SWIFT_UI_ACTOR
#define FOUNDATION_EXPORT extern "C"
#define APPKIT_EXTERN extern "C"

@class NSString;

// https://developer.apple.com/documentation/foundation/nsselectorfromstring(_:)
// For the actions AppKit answers along the responder chain without declaring them in a header
// (undo: and redo:, which NSWindow carries out with its undo manager).
FOUNDATION_EXPORT SEL NSSelectorFromString(NSString* aSelectorName);
