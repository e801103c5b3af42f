#include "app/menu_commands.h"

#include <algorithm>

#include "app/app_info.h"
#include "app/credit_text.h"
#include "app/support_config.h"
#include "platform/app_identity.h"
#include "store/farm_store.h"

namespace orvane {

MenuCommands::MenuCommands(platform::Platform& platform, std::function<platform::WebView*()> webView,
                           std::function<platform::Window*()> window, std::function<void()> reloadPage)
    : platform_(platform),
      webView_(std::move(webView)),
      window_(std::move(window)),
      reloadPage_(std::move(reloadPage)) {}

bool MenuCommands::perform(platform::MenuAction action) {
    using platform::MenuAction;
    switch (action) {
    case MenuAction::About: about(); return true;
    case MenuAction::ShowDataFolder: revealData(); return true;
    case MenuAction::HideApplication: platform_.application().hide(); return true;
    case MenuAction::HideOtherApplications:
    case MenuAction::ShowAllApplications: return false;
    case MenuAction::Quit: platform_.application().terminate(); return true;
    case MenuAction::BackUp: backUp(); return true;
    case MenuAction::Print: printPage(); return true;
    case MenuAction::CloseWindow: onWindow(&platform::Window::close); return true;
    // The web engine's editing commands act on the focused element of the page.
    case MenuAction::Undo: undo(); return true;
    case MenuAction::Redo: edit("Redo"); return true;
    case MenuAction::Cut: edit("Cut"); return true;
    case MenuAction::Copy: edit("Copy"); return true;
    case MenuAction::Paste: edit("Paste"); return true;
    case MenuAction::SelectAll: edit("SelectAll"); return true;
    case MenuAction::FindAnimal: findAnimal(); return true;
    case MenuAction::ActualSize: zoomReset(); return true;
    case MenuAction::ZoomIn: zoomIn(); return true;
    case MenuAction::ZoomOut: zoomOut(); return true;
    case MenuAction::Reload: reload(); return true;
    case MenuAction::ToggleFullScreen: onWindow(&platform::Window::toggleFullScreen); return true;
    case MenuAction::Minimise: onWindow(&platform::Window::minimise); return true;
    case MenuAction::ToggleMaximise: onWindow(&platform::Window::toggleMaximise); return true;
    case MenuAction::OpenWebsite: openWebsite(); return true;
    case MenuAction::ContactSupport: support(); return true;
    }
    return false;
}

void MenuCommands::about() {
    platform::AboutPanelOptions options;
    options.applicationName = identity::kApplicationName;
    options.applicationVersion = AppInfo::version(platform_);
    options.credits = creditText();
    platform_.aboutPanel().showAbout(options);
}

void MenuCommands::backUp() { evaluate(kBackUpScript); }
void MenuCommands::printPage() { evaluate(kPrintScript); }
void MenuCommands::findAnimal() { evaluate(kFindAnimalScript); }

void MenuCommands::zoomIn() {
    if (auto* view = webView_()) setZoom(view->pageZoom() + kZoomStep);
}

void MenuCommands::zoomOut() {
    if (auto* view = webView_()) setZoom(view->pageZoom() - kZoomStep);
}

void MenuCommands::zoomReset() {
    if (auto* view = webView_()) view->setPageZoom(1.0);
}

void MenuCommands::reload() {
    if (webView_() && reloadPage_) reloadPage_();
}

void MenuCommands::revealData() { FarmStore::shared().reveal(); }

void MenuCommands::openWebsite() { platform_.workspace().openURL(std::string(SupportConfig::websiteAddress())); }

void MenuCommands::support() { SupportConfig::contact(platform_, kSupportSubject); }

void MenuCommands::evaluate(const char* script) {
    if (auto* view = webView_()) view->evaluateJavaScript(script, nullptr);
}

// The sum is used as the addition gives it, not rounded to the step; only the bounds clamp it.
void MenuCommands::setZoom(double zoom) {
    if (auto* view = webView_()) view->setPageZoom(std::min(std::max(zoom, kMinimumZoom), kMaximumZoom));
}

void MenuCommands::onWindow(void (platform::Window::*action)()) {
    if (auto* window = window_()) (window->*action)();
}

void MenuCommands::undo() {
    auto* view = webView_();
    if (!view) return;
    // edit() asks for the view again: it may be gone by the time the page answers.
    view->callAsyncFunction(kUndoFunctionBody, [this](std::optional<nlohmann::json> undone) {
        if (!(undone && undone->is_boolean() && undone->get<bool>())) edit("Undo");
    });
}

void MenuCommands::edit(const char* command) {
    if (auto* view = webView_()) view->executeEditingCommand(command);
}

}  // namespace orvane
