#pragma once

#include <CoreGraphics/CGGeometry.h>
#import <Foundation/NSObjCRuntime.h>

// https://developer.apple.com/documentation/foundation/nspoint
typedef CGPoint NSPoint;
// https://developer.apple.com/documentation/foundation/nssize
typedef CGSize NSSize;
// https://developer.apple.com/documentation/foundation/nsrect
typedef CGRect NSRect;

// https://developer.apple.com/documentation/foundation/nsmakerect(_:_:_:_:)
FOUNDATION_EXPORT NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h);
// https://developer.apple.com/documentation/foundation/nsmakesize(_:_:)
FOUNDATION_EXPORT NSSize NSMakeSize(CGFloat w, CGFloat h);
// https://developer.apple.com/documentation/foundation/nszeropoint
FOUNDATION_EXPORT const NSPoint NSZeroPoint;
