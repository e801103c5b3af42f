#pragma once

#include <memory>

#include "platform/platform.h"

namespace orvane {

class FarmStore;
class FarmWebView;
class MenuCommands;

// Launches the app, owns the main window and the web host for the life of the process, and
// lets the page write out its pending changes before the process ends.
class AppDelegate : public platform::ApplicationDelegate {
public:
    static constexpr double kFirstShowFallbackSeconds = 2.5;
    static constexpr const char* kFrameName = "KestovarPloverlyMain";
    static constexpr const char* kAlreadyOpenMessage = "The farm is already open";
    static constexpr const char* kAlreadyOpenInformation =
        "Orvane Ploverly is already running with this farm's records, perhaps in another login or "
        "desktop session on this computer. Quit it there first, then open Orvane Ploverly again.";
    static constexpr const char* kCannotLockMessage = "The farm's records cannot be opened";
    // A process that cannot be the data folder's one writer ends with this status.
    static constexpr int kNotTheWriterStatus = 1;

    explicit AppDelegate(platform::Platform& platform);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    void didLaunch() override;
    bool reopen(bool hasVisibleWindows) override;
    bool mayQuitWhenLastWindowCloses() override { return true; }
    platform::TerminateReply mayQuit() override;

    void showWindow();

    platform::Window* window() const { return window_.get(); }
    FarmWebView* web() const { return web_.get(); }
    bool quitting() const { return quitting_; }

private:
    // False, after telling the user, when another process writes the data folder or it cannot be
    // locked: then this process shows nothing else, writes nothing and ends.
    [[nodiscard]] bool becomeTheFarmsWriter(const FarmStore& store);
    void buildMenus();
    void createWindow();
    // Runs `action` on this delegate if it still exists when a deferred callback fires.
    std::function<void()> whileAlive(void (AppDelegate::*action)());

    platform::Platform& platform_;
    std::shared_ptr<platform::Window> window_;
    std::unique_ptr<FarmWebView> web_;
    bool quitting_ = false;
    bool notTheWriter_ = false;
    std::shared_ptr<AppDelegate*> self_;  // what deferred callbacks hold weakly
    std::unique_ptr<MenuCommands> commands_;
};

}  // namespace orvane
