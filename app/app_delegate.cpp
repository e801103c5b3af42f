#include "app/app_delegate.h"

#include "app/menu_commands.h"
#include "app/menu_model.h"
#include "platform/app_identity.h"
#include "print/print_job.h"
#include "store/farm_store.h"
#include "web/farm_web_view.h"

namespace orvane {

namespace {
}

AppDelegate::AppDelegate(platform::Platform& platform)
    : platform_(platform), self_(std::make_shared<AppDelegate*>(this)) {}

AppDelegate::~AppDelegate() = default;

std::function<void()> AppDelegate::whileAlive(void (AppDelegate::*action)()) {
    return [weak = std::weak_ptr<AppDelegate*>(self_), action] {
        if (const auto self = weak.lock()) ((*self)->*action)();
    };
}

void AppDelegate::didLaunch() {
    FarmStore& store = FarmStore::shared();
    if (!becomeTheFarmsWriter(store)) return;
    buildMenus();
    web_ = std::make_unique<FarmWebView>(platform_, store, PrintJob::factory(platform_));
    createWindow();
    web_->onFirstLoad = whileAlive(&AppDelegate::showWindow);
    web_->window = window_;
    web_->load();
    platform_.mainQueue().after(kFirstShowFallbackSeconds, whileAlive(&AppDelegate::showWindow));
}

bool AppDelegate::becomeTheFarmsWriter(const FarmStore& store) {
    const FolderLock& lock = store.lock();
    if (lock.held()) return true;
    platform::AlertOptions alert;
    alert.buttons = {"Quit"};
    if (lock.state() == FolderLock::State::Busy) {
        alert.messageText = kAlreadyOpenMessage;
        alert.informativeText = kAlreadyOpenInformation;
    } else {
        alert.messageText = kCannotLockMessage;
        alert.informativeText = "The data folder could not be locked for writing: " + lock.failure();
    }
    notTheWriter_ = true;
    auto& application = platform_.application();
    platform_.panels().showAlert(alert, nullptr,
                                 [&application](const platform::AlertResult&) {
                                     application.exitWithStatus(kNotTheWriterStatus);
                                 });
    return false;
}

void AppDelegate::buildMenus() {
    commands_ = std::make_unique<MenuCommands>(
        platform_, [this]() -> platform::WebView* { return web_ ? &web_->webView() : nullptr; },
        [this] { return window_.get(); }, [this] { web_->reloadAfterFlush(); });
    platform_.menuBarHost().installMainMenu(mainMenuBar(platform_.desktopConventions()),
                                              [this](platform::MenuAction action) { commands_->perform(action); });
}

void AppDelegate::createWindow() {
    platform::WindowParameters parameters;
    parameters.contentSize = identity::kMainWindowSize;
    parameters.minimumSize = identity::kMainWindowMinimumSize;
    parameters.title = identity::kApplicationName;
    parameters.backgroundColor = identity::kWindowBackground;
    window_ = platform_.createWindow(parameters);
    window_->setContentWebView(web_->webView());
    // The first run opens centred; later runs open where the user left the window.
    window_->center();
    window_->rememberFrame(kFrameName);
}

void AppDelegate::showWindow() {
    if (window_->isVisible()) return;
    window_->present();
    platform_.application().activateIgnoringOtherApps();
}

bool AppDelegate::reopen(bool hasVisibleWindows) {
    if (!hasVisibleWindows && window_) window_->present();
    return true;
}

platform::TerminateReply AppDelegate::mayQuit() {
    if (notTheWriter_) {
        platform_.application().exitWithStatus(kNotTheWriterStatus);
        return platform::TerminateReply::Now;
    }
    if (quitting_ || !web_) return platform::TerminateReply::Now;
    quitting_ = true;
    auto& application = platform_.application();
    web_->flush([&application] { application.replyToApplicationShouldTerminate(true); });
    return platform::TerminateReply::Later;
}

}  // namespace orvane
