#pragma once

#import <AppKit/AppKit.h>
#import <dispatch/dispatch.h>

#include <optional>
#include <vector>

#include "platform/application.h"

@class OrvaneApplicationDelegate;

namespace orvane::mac {

// The application on NSApplication, with an application delegate of its own that hands AppKit's
// questions to the core's delegate. Every quit request, the Quit command, closing the last
// window, the system's logout and restart, and the signals SIGTERM and SIGINT, reaches
// applicationShouldTerminate. When the termination goes on AppKit ends the process itself
// (status 0); only exitWithStatus makes run() return.
class MacApplicationHost final : public platform::Application {
public:
    MacApplicationHost() = default;
    ~MacApplicationHost() override;
    MacApplicationHost(const MacApplicationHost&) = delete;
    MacApplicationHost& operator=(const MacApplicationHost&) = delete;

    // Makes the shared application an ordinary one (Dock icon and menu bar) and runs it.
    int run(platform::ApplicationDelegate& delegate) override;
    void terminate() override;
    void exitWithStatus(int status) override;
    void replyToApplicationShouldTerminate(bool shouldTerminate) override;
    void activateIgnoringOtherApps() override;
    void hide() override;

    // AppKit's questions, asked through the application delegate.
    void didFinishLaunching();
    bool shouldHandleReopen(bool hasVisibleWindows);
    bool shouldTerminateAfterLastWindowClosed();
    NSApplicationTerminateReply shouldTerminate();

private:
    void installQuitSignals();
    void removeQuitSignals();
    void stopRunning();

    OrvaneApplicationDelegate* applicationDelegate_ = nil;  // NSApplication holds its delegate weakly
    std::vector<dispatch_source_t> quitSignals_;
    platform::ApplicationDelegate* delegate_ = nullptr;
    bool running_ = false;
    bool launched_ = false;
    bool askingToTerminate_ = false;
    bool terminationPending_ = false;
    std::optional<bool> replyWhileAsking_;
    bool exitRequested_ = false;
    int exitStatus_ = 0;
};

}  // namespace orvane::mac
