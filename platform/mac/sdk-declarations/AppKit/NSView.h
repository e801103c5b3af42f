#pragma once

#import "AppKit/NSResponder.h"
#import "Foundation/NSGeometry.h"

NS_ASSUME_NONNULL_BEGIN

@class NSAppearance;

// https://developer.apple.com/documentation/appkit/nsview
@interface NSView : NSResponder
// https://developer.apple.com/documentation/appkit/nsview/init(frame:)
- (instancetype)initWithFrame:(NSRect)frameRect;
// https://developer.apple.com/documentation/appkit/nsview/frame
@property NSRect frame;
// https://developer.apple.com/documentation/appkit/nsview/bounds
@property NSRect bounds;
// https://developer.apple.com/documentation/appkit/nsappearancecustomization/appearance
@property(nullable, strong) NSAppearance* appearance;
@end

NS_ASSUME_NONNULL_END
