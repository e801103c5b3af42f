/*
 * Runs a print job as a sheet on a window, with the panels switched on or off beforehand.
 * Completion is reported through a delegate and selector.
 */
#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSPrintInfo;
@class NSString;
@class NSView;
@class NSWindow;

// https://developer.apple.com/documentation/appkit/nsprintoperation
@interface NSPrintOperation : NSObject
// https://developer.apple.com/documentation/appkit/nsprintoperation/printinfo
@property(copy) NSPrintInfo* printInfo;
// https://developer.apple.com/documentation/appkit/nsprintoperation/view
@property(nullable, readonly, strong) NSView* view;
// https://developer.apple.com/documentation/appkit/nsprintoperation/jobtitle
@property(nullable, copy) NSString* jobTitle;
// https://developer.apple.com/documentation/appkit/nsprintoperation/showsprintpanel
@property BOOL showsPrintPanel;
// https://developer.apple.com/documentation/appkit/nsprintoperation/showsprogresspanel
@property BOOL showsProgressPanel;
// https://developer.apple.com/documentation/appkit/nsprintoperation/runmodal(for:delegate:didrun:contextinfo:)
- (void)runOperationModalForWindow:(NSWindow*)docWindow
                          delegate:(nullable id)delegate
                    didRunSelector:(nullable SEL)didRunSelector
                       contextInfo:(nullable void*)contextInfo;
// The selector must take the operation, a BOOL for success and the context pointer. That pointer
// is untyped and not retained, so its target must live until the callback.
@end

NS_ASSUME_NONNULL_END
