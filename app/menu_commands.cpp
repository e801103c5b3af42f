#include "app/menu_commands.h"

#include <algorithm>
#include <unordered_map>

#include "app/app_info.h"
#include "app/credit_text.h"
#include "app/support_config.h"
#include "store/farm_store.h"

namespace orvane {

MenuCommands::MenuCommands(platform::Platform& platform, std::function<platform::WebView*()> webView,
                           std::function<platform::Window*()> window, std::function<void()> reloadPage)
    : platform_(platform),
      webView_(std::move(webView)),
      window_(std::move(window)),
      reloadPage_(std::move(reloadPage)) {}

bool MenuCommands::perform(const std::string& action) {
    using Command = std::function<void(MenuCommands&)>;
    static const std::unordered_map<std::string, Command> kCommands = {
        {"about", &MenuCommands::about},
        {"revealData", &MenuCommands::revealData},
        {"backUp", &MenuCommands::backUp},
        {"printPage", &MenuCommands::printPage},
        {"findAnimal", &MenuCommands::findAnimal},
        {"zoomReset", &MenuCommands::zoomReset},
        {"zoomIn", &MenuCommands::zoomIn},
        {"zoomOut", &MenuCommands::zoomOut},
        {"reload", &MenuCommands::reload},
        {"openWebsite", &MenuCommands::openWebsite},
        {"support", &MenuCommands::support},
        {"terminate:", [](MenuCommands& c) { c.platform_.application().terminate(); }},
        {"performClose:", [](MenuCommands& c) { c.onWindow(&platform::Window::performClose); }},
        {"performMiniaturize:", [](MenuCommands& c) { c.onWindow(&platform::Window::miniaturize); }},
        {"performZoom:", [](MenuCommands& c) { c.onWindow(&platform::Window::zoom); }},
        {"toggleFullScreen:", [](MenuCommands& c) { c.onWindow(&platform::Window::toggleFullScreen); }},
        // The web engine's editing commands act on the focused element of the page.
        {"undo:", [](MenuCommands& c) { c.edit("Undo"); }},
        {"redo:", [](MenuCommands& c) { c.edit("Redo"); }},
        {"cut:", [](MenuCommands& c) { c.edit("Cut"); }},
        {"copy:", [](MenuCommands& c) { c.edit("Copy"); }},
        {"paste:", [](MenuCommands& c) { c.edit("Paste"); }},
        {"selectAll:", [](MenuCommands& c) { c.edit("SelectAll"); }},
    };
    const auto command = kCommands.find(action);
    if (command == kCommands.end()) return false;
    command->second(*this);
    return true;
}

void MenuCommands::about() {
    platform::AboutPanelOptions options;
    options.applicationName = kApplicationName;
    options.applicationVersion = AppInfo::version(platform_);
    options.credits = creditText();
    platform_.aboutPanel().orderFrontStandardAboutPanel(options);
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

void MenuCommands::edit(const char* command) {
    if (auto* view = webView_()) view->executeEditingCommand(command);
}

}  // namespace orvane
