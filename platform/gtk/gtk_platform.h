#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/gtk_folder_watcher.h"
#include "platform/gtk/gio_type_registry.h"
#include "platform/gtk/gtk_about_panel.h"
#include "platform/gtk/gtk_application_host.h"
#include "platform/gtk/gtk_main_queue.h"
#include "platform/gtk/gtk_menu_bar_host.h"
#include "platform/gtk/gtk_panels.h"
#include "platform/gtk/gtk_print_operations.h"
#include "platform/gtk/gtk_workspace.h"
#include "platform/gtk/system_clock.h"
#include "platform/gtk/xdg_directories.h"
#include "platform/platform.h"

namespace orvane::gtk {

// The GTK 4 + WebKitGTK platform: owns one of each service for the life of the process.
class GtkPlatform final : public platform::Platform {
public:
    GtkPlatform();  // resources found beside the running executable
    // Resources found beside another executable's path (tests lay out their own).
    explicit GtkPlatform(std::filesystem::path executable);
    GtkPlatform(const GtkPlatform&) = delete;
    GtkPlatform& operator=(const GtkPlatform&) = delete;

    platform::Application& application() override { return host_; }
    platform::MainQueue& mainQueue() override { return mainQueue_; }
    const platform::Clock& clock() override { return clock_; }
    platform::Workspace& workspace() override { return workspace_; }
    const platform::Directories& directories() override { return directories_; }
    platform::Panels& panels() override { return panels_; }
    const platform::TypeRegistry& typeRegistry() override { return typeRegistry_; }
    platform::MenuBarHost& menuBarHost() override { return menuBar_; }
    platform::AboutPanel& aboutPanel() override { return aboutPanel_; }
    platform::PrintOperations& printOperations() override { return printOperations_; }
    platform::FolderWatcher* folderWatcher() override { return &folderWatcher_; }

    // <executable's folder>/resources, else <executable's folder>/../share/orvane-ploverly.
    std::optional<std::filesystem::path> resourcesFolder() override;
    // resourcesFolder()/Info.json, parsed on every call; null when missing or unreadable.
    nlohmann::json infoDictionary() override;
    // For example "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
    std::string operatingSystemVersionString() override;
    platform::Desktop desktopConventions() const override { return platform::Desktop::Linux; }

    std::unique_ptr<platform::WebView> createWebView(const platform::WebViewConfiguration& configuration,
                                                     platform::WebViewDelegate& delegate) override;
    // Only once the application has started (from the delegate's launch on).
    std::shared_ptr<platform::Window> createWindow(const platform::WindowParameters& parameters) override;

    GtkApplicationHost& applicationHost() { return host_; }
    GtkPrintOperations& gtkPrintOperations() { return printOperations_; }

private:
    std::optional<std::filesystem::path> executable_;
    GtkApplicationHost host_;
    GtkMainQueue mainQueue_;
    SystemClock clock_;
    GtkWorkspace workspace_;
    XdgDirectories directories_;
    GtkPanels panels_;
    GioTypeRegistry typeRegistry_;
    GtkMenuBarHost menuBar_{host_};
    GtkAboutPanel aboutPanel_{host_, workspace_};
    GtkPrintOperations printOperations_;
    GtkFolderWatcher folderWatcher_;
};

}  // namespace orvane::gtk
