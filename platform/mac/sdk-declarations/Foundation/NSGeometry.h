#pragma once

#import "CoreGraphics/CGGeometry.h"

// https://developer.apple.com/documentation/foundation/nsrect
typedef CGRect NSRect;

// https://developer.apple.com/documentation/foundation/nsmakerect(_:_:_:_:)
inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return NSRect{{x, y}, {w, h}}; }
