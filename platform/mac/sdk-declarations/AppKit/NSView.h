/*
 * Places a rectangle of content within a window and ties it to an appearance.
 */
#pragma once

#import <AppKit/NSResponder.h>
#import <Foundation/NSGeometry.h>

// The frame is measured in the superview's coordinates, the bounds in the view's own.
NS_ASSUME_NONNULL_BEGIN

@class NSAppearance;
@class NSWindow;

// https://developer.apple.com/documentation/appkit/nsview
@interface NSView : NSResponder
// https://developer.apple.com/documentation/appkit/nsview/init(frame:)
- (instancetype)initWithFrame:(NSRect)frameRect;
// https://developer.apple.com/documentation/appkit/nsview/frame
@property NSRect frame;
// https://developer.apple.com/documentation/appkit/nsview/bounds
@property NSRect bounds;
// https://developer.apple.com/documentation/appkit/nsview/window
@property (nullable, readonly, assign) NSWindow* window;
// https://developer.apple.com/documentation/appkit/nsappearancecustomization/appearance
@property (nullable, strong) NSAppearance* appearance API_AVAILABLE(macos(10.9));
// The window link is unretained, and nil while the view is in no window.
@end

NS_ASSUME_NONNULL_END
