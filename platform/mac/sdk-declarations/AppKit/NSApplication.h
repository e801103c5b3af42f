#pragma once

#import <AppKit/NSEvent.h>
#import <AppKit/NSResponder.h>
#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@class NSMenu;
@class NSWindow;
@protocol NSApplicationDelegate;

// https://developer.apple.com/documentation/appkit/nsapplication/activationpolicy-swift.enum
typedef NS_ENUM(NSInteger, NSApplicationActivationPolicy) {
    // https://developer.apple.com/documentation/appkit/nsapplication/activationpolicy-swift.enum/regular
    NSApplicationActivationPolicyRegular = 0,
};

// https://developer.apple.com/documentation/appkit/nsapplication/terminatereply
typedef NS_ENUM(NSUInteger, NSApplicationTerminateReply) {
    // https://developer.apple.com/documentation/appkit/nsapplication/terminatereply/terminatecancel
    NSTerminateCancel = 0,
    // https://developer.apple.com/documentation/appkit/nsapplication/terminatereply/terminatenow
    NSTerminateNow = 1,
    // https://developer.apple.com/documentation/appkit/nsapplication/terminatereply/terminatelater
    NSTerminateLater = 2,
};

// https://developer.apple.com/documentation/appkit/nsapplication/modalresponse
typedef NSInteger NSModalResponse;
// https://developer.apple.com/documentation/appkit/nsapplication/modalresponse/ok
static const NSModalResponse NSModalResponseOK = 1;

// https://developer.apple.com/documentation/appkit/nsapplication/aboutpaneloptionkey
typedef NSString* NSAboutPanelOptionKey;
// https://developer.apple.com/documentation/appkit/nsapplication/aboutpaneloptionkey/applicationname
APPKIT_EXTERN NSAboutPanelOptionKey const NSAboutPanelOptionApplicationName API_AVAILABLE(macos(10.13));
// https://developer.apple.com/documentation/appkit/nsapplication/aboutpaneloptionkey/applicationversion
APPKIT_EXTERN NSAboutPanelOptionKey const NSAboutPanelOptionApplicationVersion API_AVAILABLE(macos(10.13));
// https://developer.apple.com/documentation/appkit/nsapplication/aboutpaneloptionkey/credits
APPKIT_EXTERN NSAboutPanelOptionKey const NSAboutPanelOptionCredits API_AVAILABLE(macos(10.13));

// https://developer.apple.com/documentation/appkit/nsapplication
@interface NSApplication : NSResponder
// https://developer.apple.com/documentation/appkit/nsapplication/shared
@property (class, readonly, strong) __kindof NSApplication* sharedApplication;
// https://developer.apple.com/documentation/appkit/nsapplication/delegate
@property (nullable, weak) id<NSApplicationDelegate> delegate;
// https://developer.apple.com/documentation/appkit/nsapplication/mainmenu
@property (nullable, strong) NSMenu* mainMenu;
// https://developer.apple.com/documentation/appkit/nsapplication/windowsmenu
@property (nullable, strong) NSMenu* windowsMenu;
// https://developer.apple.com/documentation/appkit/nsapplication/helpmenu
@property (nullable, strong) NSMenu* helpMenu API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/appkit/nsapplication/setactivationpolicy(_:)
- (BOOL)setActivationPolicy:(NSApplicationActivationPolicy)activationPolicy API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/appkit/nsapplication/run()
- (void)run;
// https://developer.apple.com/documentation/appkit/nsapplication/stop(_:)
- (void)stop:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nsapplication/postevent(_:atstart:)
- (void)postEvent:(NSEvent*)event atStart:(BOOL)flag;
// https://developer.apple.com/documentation/appkit/nsapplication/terminate(_:)
- (void)terminate:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nsapplication/reply(toapplicationshouldterminate:)
- (void)replyToApplicationShouldTerminate:(BOOL)shouldTerminate;
// https://developer.apple.com/documentation/appkit/nsapplication/activate(ignoringotherapps:)
// (the page gives macOS 10.0 to 27.0: deprecated, with -activate of macOS 14 as its successor)
- (void)activateIgnoringOtherApps:(BOOL)ignoreOtherApps
    API_DEPRECATED("Use -activate (macOS 14) instead", macos(10.0, 27.0));
// https://developer.apple.com/documentation/appkit/nsapplication/hide(_:)
- (void)hide:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nsapplication/hideotherapplications(_:)
- (void)hideOtherApplications:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nsapplication/unhideallapplications(_:)
- (void)unhideAllApplications:(nullable id)sender;
// https://developer.apple.com/documentation/appkit/nsapplication/orderfrontstandardaboutpanel(options:)
- (void)orderFrontStandardAboutPanelWithOptions:(NSDictionary<NSAboutPanelOptionKey, id>*)optionsDictionary
    API_AVAILABLE(macos(10.13));
@end

// https://developer.apple.com/documentation/appkit/nsapp
APPKIT_EXTERN __kindof NSApplication* _Null_unspecified NSApp;

// https://developer.apple.com/documentation/appkit/nsapplicationdelegate
// Every method optional, as in the SDK; scripts/mac-check/declared-methods.mjs fails a misspelt one.
@protocol NSApplicationDelegate <NSObject>
@optional
// https://developer.apple.com/documentation/appkit/nsapplicationdelegate/applicationdidfinishlaunching(_:)
- (void)applicationDidFinishLaunching:(NSNotification*)notification;
// https://developer.apple.com/documentation/appkit/nsapplicationdelegate/applicationshouldhandlereopen(_:hasvisiblewindows:)
- (BOOL)applicationShouldHandleReopen:(NSApplication*)sender hasVisibleWindows:(BOOL)flag;
// https://developer.apple.com/documentation/appkit/nsapplicationdelegate/applicationshouldterminateafterlastwindowclosed(_:)
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender;
// https://developer.apple.com/documentation/appkit/nsapplicationdelegate/applicationshouldterminate(_:)
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender;
@end

NS_ASSUME_NONNULL_END
