#include "platform/gtk/xdg_directories.h"

#include <glib.h>

namespace orvane::gtk {

std::vector<std::filesystem::path> XdgDirectories::applicationSupportDirectories() const {
    const char* data = g_get_user_data_dir();
    if (!data || !*data) return {};
    return {std::filesystem::path(data)};
}

// The base directory specification's default for XDG_DATA_HOME.
std::filesystem::path XdgDirectories::conventionalApplicationSupportDirectory() const {
    return homeDirectory() / ".local" / "share";
}

std::filesystem::path XdgDirectories::homeDirectory() const { return g_get_home_dir(); }

}  // namespace orvane::gtk
