#import "platform/mac/mac_application_host.h"

#include <csignal>

using orvane::mac::MacApplicationHost;

@interface OrvaneApplicationDelegate : NSObject <NSApplicationDelegate>
- (instancetype)initWithHost:(MacApplicationHost*)host;
@end

@implementation OrvaneApplicationDelegate {
    MacApplicationHost* _host;
}

- (instancetype)initWithHost:(MacApplicationHost*)host {
    self = [super init];
    if (self) _host = host;
    return self;
}

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
    (void)notification;
    _host->didFinishLaunching();
}

- (BOOL)applicationShouldHandleReopen:(NSApplication*)sender hasVisibleWindows:(BOOL)flag {
    (void)sender;
    return _host->shouldHandleReopen(flag);
}

- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender {
    (void)sender;
    return _host->shouldTerminateAfterLastWindowClosed();
}

- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender {
    (void)sender;
    return _host->shouldTerminate();
}

@end

namespace orvane::mac {

MacApplicationHost::~MacApplicationHost() {
    removeQuitSignals();
    if (NSApp && NSApp.delegate == applicationDelegate_) NSApp.delegate = nil;
}

int MacApplicationHost::run(platform::ApplicationDelegate& delegate) {
    delegate_ = &delegate;
    NSApplication* application = [NSApplication sharedApplication];
    applicationDelegate_ = [[OrvaneApplicationDelegate alloc] initWithHost:this];
    application.delegate = applicationDelegate_;
    [application setActivationPolicy:NSApplicationActivationPolicyRegular];
    installQuitSignals();
    if (!exitRequested_) {
        running_ = true;
        [application run];
        running_ = false;
    }
    removeQuitSignals();
    delegate_ = nullptr;
    return exitStatus_;
}

void MacApplicationHost::terminate() { [NSApp terminate:nil]; }

void MacApplicationHost::exitWithStatus(int status) {
    exitStatus_ = status;
    exitRequested_ = true;
    if (terminationPending_) {
        terminationPending_ = false;
        [NSApp replyToApplicationShouldTerminate:NO];
    }
    if (running_) stopRunning();
}

void MacApplicationHost::replyToApplicationShouldTerminate(bool shouldTerminate) {
    // An answer given while the delegate is still being asked becomes the immediate reply.
    if (askingToTerminate_) {
        replyWhileAsking_ = shouldTerminate;
        return;
    }
    if (!terminationPending_) return;
    terminationPending_ = false;
    [NSApp replyToApplicationShouldTerminate:shouldTerminate];
}

void MacApplicationHost::activateIgnoringOtherApps() { [NSApp activateIgnoringOtherApps:YES]; }

void MacApplicationHost::hide() { [NSApp hide:nil]; }

void MacApplicationHost::didFinishLaunching() {
    launched_ = true;
    if (delegate_) delegate_->didLaunch();
}

bool MacApplicationHost::shouldHandleReopen(bool hasVisibleWindows) {
    return delegate_ ? delegate_->reopen(hasVisibleWindows) : true;
}

bool MacApplicationHost::shouldTerminateAfterLastWindowClosed() {
    return delegate_ && delegate_->mayQuitWhenLastWindowCloses();
}

NSApplicationTerminateReply MacApplicationHost::shouldTerminate() {
    // run() is on its way out with the status given; AppKit must not end the process first.
    if (exitRequested_) return NSTerminateCancel;
    // Before launching has finished there is nothing to write out.
    if (!delegate_ || !launched_) return NSTerminateNow;
    askingToTerminate_ = true;
    replyWhileAsking_.reset();
    const platform::TerminateReply reply = delegate_->mayQuit();
    askingToTerminate_ = false;
    if (exitRequested_) return NSTerminateCancel;
    switch (reply) {
    case platform::TerminateReply::Now: return NSTerminateNow;
    case platform::TerminateReply::Cancel: return NSTerminateCancel;
    case platform::TerminateReply::Later:
        if (replyWhileAsking_) return *replyWhileAsking_ ? NSTerminateNow : NSTerminateCancel;
        terminationPending_ = true;
        return NSTerminateLater;
    }
    return NSTerminateNow;
}

void MacApplicationHost::installQuitSignals() {
    for (const int number : {SIGTERM, SIGINT}) {
        // A dispatch source sees a signal only once its default action, ending the process, is off.
        std::signal(number, SIG_IGN);
        dispatch_source_t source = dispatch_source_create(DISPATCH_SOURCE_TYPE_SIGNAL, static_cast<uintptr_t>(number),
                                                          0, dispatch_get_main_queue());
        if (!source) continue;
        dispatch_source_set_event_handler(source, ^{
          [NSApp terminate:nil];
        });
        dispatch_activate(source);
        quitSignals_.push_back(source);
    }
}

void MacApplicationHost::removeQuitSignals() {
    for (dispatch_source_t source : quitSignals_) dispatch_source_cancel(source);
    quitSignals_.clear();
}

void MacApplicationHost::stopRunning() {
    [NSApp stop:nil];
    // stop: takes effect once the loop has handled an event: an event of our own makes sure one comes.
    NSEvent* wake = [NSEvent otherEventWithType:NSEventTypeApplicationDefined
                                       location:NSZeroPoint
                                  modifierFlags:0
                                      timestamp:0
                                   windowNumber:0
                                        context:nil
                                        subtype:0
                                          data1:0
                                          data2:0];
    if (wake) [NSApp postEvent:wake atStart:YES];
}

}  // namespace orvane::mac
