#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/about_panel.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/directories.h"
#include "platform/folder_watch.h"
#include "platform/main_queue.h"
#include "platform/menu_bar.h"
#include "platform/panels.h"
#include "platform/print.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "platform/workspace.h"

namespace orvane::platform {

struct TypeRegistry;

// Everything the core asks of the operating system, one of each per process. main() builds
// the real backend; unit tests build the fakes.
struct Platform {
    virtual Application& application() = 0;
    virtual MainQueue& mainQueue() = 0;
    virtual const Clock& clock() = 0;
    virtual Workspace& workspace() = 0;
    virtual const Directories& directories() = 0;
    virtual Panels& panels() = 0;
    virtual const TypeRegistry& typeRegistry() = 0;
    virtual MenuBarHost& menuBarHost() = 0;
    virtual AboutPanel& aboutPanel() = 0;
    virtual PrintOperations& printOperations() = 0;
    // The system's file monitors; none on a platform without them (a shared folder is then
    // looked at now and then only).
    virtual FolderWatcher* folderWatcher() { return nullptr; }

    // The application's resources folder; none when it cannot be found.
    virtual std::optional<std::filesystem::path> resourcesFolder() = 0;
    // The information dictionary, read anew on every call; null when it is missing or unreadable.
    virtual nlohmann::json infoDictionary() = 0;
    // The running system's name and version, for the support e-mail. The text names the system:
    // the Mac's own version string does not, so its backend puts "macOS " before it.
    virtual std::string operatingSystemVersionString() = 0;
    // Whose conventions the menus follow.
    virtual Desktop desktopConventions() const = 0;

    virtual std::unique_ptr<WebView> createWebView(const WebViewConfiguration& configuration,
                                                   WebViewDelegate& delegate) = 0;
    virtual std::shared_ptr<Window> createWindow(const WindowParameters& parameters) = 0;

    virtual ~Platform() = default;
};

}  // namespace orvane::platform
