#pragma once

#import <AppKit/NSGraphics.h>
#import <AppKit/NSResponder.h>
#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@class NSColor;
@class NSView;

// https://developer.apple.com/documentation/appkit/nswindow/stylemask-swift.struct
typedef NS_OPTIONS(NSUInteger, NSWindowStyleMask) {
    // https://developer.apple.com/documentation/appkit/nswindow/stylemask-swift.struct/titled
    NSWindowStyleMaskTitled = 1 << 0,
    // https://developer.apple.com/documentation/appkit/nswindow/stylemask-swift.struct/closable
    NSWindowStyleMaskClosable = 1 << 1,
    // https://developer.apple.com/documentation/appkit/nswindow/stylemask-swift.struct/miniaturizable
    NSWindowStyleMaskMiniaturizable = 1 << 2,
    // https://developer.apple.com/documentation/appkit/nswindow/stylemask-swift.struct/resizable
    NSWindowStyleMaskResizable = 1 << 3,
    // https://developer.apple.com/documentation/appkit/nswindow/stylemask-swift.struct/fullsizecontentview
    NSWindowStyleMaskFullSizeContentView API_AVAILABLE(macos(10.10)) = 1 << 15,
};

// https://developer.apple.com/documentation/appkit/nswindow
@interface NSWindow : NSResponder
// https://developer.apple.com/documentation/appkit/nswindow/init(contentrect:stylemask:backing:defer:)
- (instancetype)initWithContentRect:(NSRect)contentRect
                          styleMask:(NSWindowStyleMask)style
                            backing:(NSBackingStoreType)backingStoreType
                              defer:(BOOL)flag;
// https://developer.apple.com/documentation/appkit/nswindow/allowsautomaticwindowtabbing
@property (class) BOOL allowsAutomaticWindowTabbing API_AVAILABLE(macos(10.12));
// https://developer.apple.com/documentation/appkit/nswindow/title
@property (copy) NSString* title;
// https://developer.apple.com/documentation/appkit/nswindow/minsize
@property NSSize minSize;
// https://developer.apple.com/documentation/appkit/nswindow/backgroundcolor
@property (null_resettable, copy) NSColor* backgroundColor;
// https://developer.apple.com/documentation/appkit/nswindow/titlebarappearstransparent
@property BOOL titlebarAppearsTransparent API_AVAILABLE(macos(10.10));
// https://developer.apple.com/documentation/appkit/nswindow/isreleasedwhenclosed
@property (getter=isReleasedWhenClosed) BOOL releasedWhenClosed;
// https://developer.apple.com/documentation/appkit/nswindow/contentview
@property (nullable, strong) __kindof NSView* contentView;
// https://developer.apple.com/documentation/appkit/nswindow/initialfirstresponder
@property (nullable, weak) NSView* initialFirstResponder;
// https://developer.apple.com/documentation/appkit/nswindow/firstresponder
@property (nullable, readonly, weak) NSResponder* firstResponder;
// https://developer.apple.com/documentation/appkit/nswindow/makefirstresponder(_:)
- (BOOL)makeFirstResponder:(nullable NSResponder*)responder;
// https://developer.apple.com/documentation/appkit/nswindow/frame
@property (readonly) NSRect frame;
// https://developer.apple.com/documentation/appkit/nswindow/isvisible
@property (readonly, getter=isVisible) BOOL visible;
// https://developer.apple.com/documentation/appkit/nswindow/contentrect(forframerect:)
- (NSRect)contentRectForFrameRect:(NSRect)frameRect;
// https://developer.apple.com/documentation/appkit/nswindow/center()
- (void)center;
// https://developer.apple.com/documentation/appkit/nswindow/setframeautosavename(_:)
- (BOOL)setFrameAutosaveName:(NSString*)name;
// https://developer.apple.com/documentation/appkit/nswindow/makekeyandorderfront(_:)
- (void)makeKeyAndOrderFront:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nswindow/miniaturize(_:)
- (void)miniaturize:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nswindow/zoom(_:)
- (void)zoom:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nswindow/togglefullscreen(_:)
- (void)toggleFullScreen:(nullable id)sender API_AVAILABLE(macos(10.7));
// https://developer.apple.com/documentation/appkit/nswindow/performclose(_:)
- (void)performClose:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nswindow/performminiaturize(_:)
- (void)performMiniaturize:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nswindow/performzoom(_:)
- (void)performZoom:(nullable id)sender;
@end

NS_ASSUME_NONNULL_END
