#pragma once

#import <AppKit/NSGraphics.h>
#import <AppKit/NSResponder.h>
#import <Foundation/NSGeometry.h>

NS_ASSUME_NONNULL_BEGIN

@class NSAppearance;
@class NSWindow;

// https://developer.apple.com/documentation/appkit/nsview/autoresizingmask-swift.struct
typedef NS_OPTIONS(NSUInteger, NSAutoresizingMaskOptions) {
    // https://developer.apple.com/documentation/appkit/nsview/autoresizingmask-swift.struct/width
    NSViewWidthSizable = 2,
    // https://developer.apple.com/documentation/appkit/nsview/autoresizingmask-swift.struct/height
    NSViewHeightSizable = 16,
};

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
// https://developer.apple.com/documentation/appkit/nsview/autoresizingmask-swift.property
@property NSAutoresizingMaskOptions autoresizingMask;
// https://developer.apple.com/documentation/appkit/nsview/autoresizessubviews
@property BOOL autoresizesSubviews;
// https://developer.apple.com/documentation/appkit/nsview/superview
@property (nullable, readonly, assign) NSView* superview;
// https://developer.apple.com/documentation/appkit/nsview/addsubview(_:)
- (void)addSubview:(NSView*)view;
// https://developer.apple.com/documentation/appkit/nsview/addsubview(_:positioned:relativeto:)
- (void)addSubview:(NSView*)view positioned:(NSWindowOrderingMode)place relativeTo:(nullable NSView*)otherView;
// https://developer.apple.com/documentation/appkit/nsview/removefromsuperview()
- (void)removeFromSuperview;
@end

NS_ASSUME_NONNULL_END
