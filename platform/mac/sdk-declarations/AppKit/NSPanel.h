#pragma once

#import <AppKit/NSWindow.h>

// https://developer.apple.com/documentation/appkit/nspanel
@interface NSPanel : NSWindow
@end
