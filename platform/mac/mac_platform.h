#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/mac/mac_about_panel.h"
#include "platform/mac/mac_application_host.h"
#include "platform/mac/mac_clock.h"
#include "platform/mac/mac_directories.h"
#include "platform/mac/mac_main_queue.h"
#include "platform/mac/mac_menu_bar_host.h"
#include "platform/mac/mac_panels.h"
#include "platform/mac/mac_workspace.h"
#include "platform/mac/uniform_type_registry.h"
#include "platform/platform.h"

namespace orvane::mac {

// The AppKit + WebKit platform: owns one of each service for the life of the process. Its
// resources and information dictionary are the main bundle's.
class MacPlatform final : public platform::Platform {
public:
    MacPlatform();
    ~MacPlatform() override;
    MacPlatform(const MacPlatform&) = delete;
    MacPlatform& operator=(const MacPlatform&) = delete;

    platform::Application& application() override { return host_; }
    platform::MainQueue& mainQueue() override { return mainQueue_; }
    const platform::Clock& clock() override { return clock_; }
    platform::Workspace& workspace() override { return workspace_; }
    const platform::Directories& directories() override { return directories_; }
    platform::Panels& panels() override { return panels_; }
    const platform::TypeRegistry& typeRegistry() override { return typeRegistry_; }
    platform::MenuBarHost& menuBarHost() override { return menuBar_; }
    platform::AboutPanel& aboutPanel() override { return aboutPanel_; }
    platform::PrintOperations& printOperations() override { return *printOperations_; }

    // The bundle's Contents/Resources.
    std::optional<std::filesystem::path> resourcesFolder() override;
    // The bundle's Info.plist.
    nlohmann::json infoDictionary() override;
    // "macOS " and NSProcessInfo's text, for example "macOS Version 12.6 (Build 21G115)".
    std::string operatingSystemVersionString() override;
    platform::Desktop desktopConventions() const override { return platform::Desktop::Mac; }

    std::unique_ptr<platform::WebView> createWebView(const platform::WebViewConfiguration& configuration,
                                                     platform::WebViewDelegate& delegate) override;
    std::shared_ptr<platform::Window> createWindow(const platform::WindowParameters& parameters) override;

private:
    MacApplicationHost host_;
    MacMainQueue mainQueue_;
    MacClock clock_;
    MacWorkspace workspace_;
    MacDirectories directories_;
    MacPanels panels_;
    UniformTypeRegistry typeRegistry_;
    MacMenuBarHost menuBar_;
    MacAboutPanel aboutPanel_;
    std::unique_ptr<platform::PrintOperations> printOperations_;
};

}  // namespace orvane::mac
