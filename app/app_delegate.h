#pragma once

#include <memory>

#include "platform/platform.h"

namespace orvane {

class FarmWebView;
class MenuCommands;

// Launches the app, owns the main window and the web host for the life of the process, and
// lets the page write out its pending changes before the process ends.
class AppDelegate : public platform::ApplicationDelegate {
public:
    static constexpr double kFirstShowFallbackSeconds = 2.5;
    static constexpr const char* kWindowTitle = "Orvane Ploverly";
    static constexpr const char* kFrameAutosaveName = "KestovarPloverlyMain";

    explicit AppDelegate(platform::Platform& platform);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    void applicationDidFinishLaunching() override;
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    bool applicationShouldTerminateAfterLastWindowClosed() override { return true; }
    platform::TerminateReply applicationShouldTerminate() override;

    void showWindow();

    platform::Window* window() const { return window_.get(); }
    FarmWebView* web() const { return web_.get(); }
    bool quitting() const { return quitting_; }

private:
    void buildMenus();
    void createWindow();
    // Runs `action` on this delegate if it still exists when a deferred callback fires.
    std::function<void()> whileAlive(void (AppDelegate::*action)());

    platform::Platform& platform_;
    std::shared_ptr<platform::Window> window_;
    std::unique_ptr<FarmWebView> web_;
    bool quitting_ = false;
    std::shared_ptr<AppDelegate*> self_;  // what deferred callbacks hold weakly
    std::unique_ptr<MenuCommands> commands_;
};

}  // namespace orvane
