/*
 * Asks the user for a destination, either blocking in a modal loop or as a sheet that reports
 * through a completion handler. Configure the panel first, then show it, and read the URL once the
 * response confirms a choice.
 */
#pragma once

#import <AppKit/NSApplication.h>
#import <AppKit/NSPanel.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nssavepanel
@interface NSSavePanel : NSPanel
// https://developer.apple.com/documentation/appkit/nssavepanel/init()
+ (NSSavePanel*)savePanel;
// https://developer.apple.com/documentation/appkit/nssavepanel/namefieldstringvalue
@property (copy) NSString* nameFieldStringValue API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/appkit/nssavepanel/cancreatedirectories
@property BOOL canCreateDirectories;
// https://developer.apple.com/documentation/appkit/nssavepanel/isextensionhidden
@property (getter=isExtensionHidden) BOOL extensionHidden;
// https://developer.apple.com/documentation/appkit/nssavepanel/url
@property (nullable, readonly, copy) NSURL* URL;
// https://developer.apple.com/documentation/appkit/nssavepanel/beginsheetmodal(for:completionhandler:)
- (void)beginSheetModalForWindow:(NSWindow*)window
               completionHandler:(void (^)(NSModalResponse result))handler API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/appkit/nssavepanel/runmodal()
- (NSModalResponse)runModal;
// The sheet call returns before the user has answered, so work that needs the URL belongs in the
// handler.
@end

NS_ASSUME_NONNULL_END
