#pragma once

#include <gio/gio.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/workspace.h"

namespace orvane::gtk {

// The desktop through GIO: the user's default applications, and the file manager over D-Bus
// (org.freedesktop.FileManager1). Every call returns at once; nothing is reported back.
class GtkWorkspace final : public platform::Workspace {
public:
    GtkWorkspace() = default;                       // the session bus
    explicit GtkWorkspace(GDBusConnection* bus);    // the file manager on another bus

    void openURL(const std::string& url) override;
    // Asks the file manager to show the files selected; when that fails, opens their folders.
    void showFiles(const std::vector<std::filesystem::path>& files) override;
    void openFolder(const std::filesystem::path& folder) override;

private:
    GObjectPtr<GDBusConnection> bus_;  // none: the session bus
};

}  // namespace orvane::gtk
