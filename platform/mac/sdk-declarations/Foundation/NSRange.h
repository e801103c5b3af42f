#pragma once

#import <Foundation/NSObjCRuntime.h>

// https://developer.apple.com/documentation/foundation/nsrange
typedef struct _NSRange {
    NSUInteger location;
    NSUInteger length;
} NSRange;

// https://developer.apple.com/documentation/foundation/nsmakerange(_:_:)
FOUNDATION_EXPORT NSRange NSMakeRange(NSUInteger loc, NSUInteger len);
