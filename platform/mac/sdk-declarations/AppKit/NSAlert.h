#pragma once

#import <AppKit/NSApplication.h>
#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@class NSButton;
@class NSView;
@class NSWindow;

// https://developer.apple.com/documentation/appkit/nsapplication/modalresponse/alertfirstbuttonreturn
static const NSModalResponse NSAlertFirstButtonReturn = 1000;

// https://developer.apple.com/documentation/appkit/nsalert
@interface NSAlert : NSObject
// https://developer.apple.com/documentation/appkit/nsalert/messagetext
@property (copy) NSString* messageText;
// https://developer.apple.com/documentation/appkit/nsalert/informativetext
@property (copy) NSString* informativeText;
// https://developer.apple.com/documentation/appkit/nsalert/accessoryview
@property (nullable, strong) NSView* accessoryView;
// https://developer.apple.com/documentation/appkit/nsalert/window
@property (readonly, strong) __kindof NSWindow* window;
// https://developer.apple.com/documentation/appkit/nsalert/addbutton(withtitle:)
- (NSButton*)addButtonWithTitle:(NSString*)title;
// https://developer.apple.com/documentation/appkit/nsalert/runmodal()
- (NSModalResponse)runModal;
// https://developer.apple.com/documentation/appkit/nsalert/beginsheetmodal(for:completionhandler:)
- (void)beginSheetModalForWindow:(NSWindow*)sheetWindow
               completionHandler:(void (^_Nullable)(NSModalResponse returnCode))handler API_AVAILABLE(macos(10.9));
@end

NS_ASSUME_NONNULL_END
