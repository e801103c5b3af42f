#pragma once

// The Objective-C runtime's basic names that the SDK's headers bring in with Foundation.
// https://developer.apple.com/documentation/objectivec/bool
// https://developer.apple.com/documentation/objectivec/nil

// On arm64, Objective-C's BOOL is the C++ bool.
typedef bool BOOL;
#define YES __objc_yes
#define NO __objc_no

#define nil nullptr
