#pragma once

#import <AppKit/NSControl.h>

// https://developer.apple.com/documentation/appkit/nstextfield
// Made with NSView's initWithFrame:; its text is NSControl's stringValue.
@interface NSTextField : NSControl
@end
