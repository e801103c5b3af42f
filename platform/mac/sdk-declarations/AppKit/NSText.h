#pragma once

#import <AppKit/NSView.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nstextalignment (the arm64 values)
typedef NS_ENUM(NSInteger, NSTextAlignment) {
    // https://developer.apple.com/documentation/appkit/nstextalignment/center
    NSTextAlignmentCenter = 1,
    // https://developer.apple.com/documentation/appkit/nstextalignment/natural
    NSTextAlignmentNatural = 4,
};

// https://developer.apple.com/documentation/appkit/nstext
// The standard editing actions the Edit menu sends along the responder chain.
@interface NSText : NSView
// https://developer.apple.com/documentation/appkit/nstext/cut(_:)
- (void)cut:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nstext/copy(_:)
- (void)copy:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nstext/paste(_:)
- (void)paste:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nstext/selectall(_:)
- (void)selectAll:(nullable id)sender;
@end

NS_ASSUME_NONNULL_END
