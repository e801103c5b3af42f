#include "platform/gtk/window_state_file.h"

#include <memory>

#include <glib.h>
#include <glib/gstdio.h>

namespace orvane::gtk {

namespace {

constexpr int kLargestSide = 100000;  // beyond any screen: a larger value is not a size we wrote

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

KeyFilePtr loadKeyFile(const std::filesystem::path& path) {
    KeyFilePtr file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr)) return nullptr;
    return file;
}

std::optional<int> readSide(GKeyFile* file, const char* group, const char* key) {
    GError* error = nullptr;
    int value = g_key_file_get_integer(file, group, key, &error);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    if (value <= 0 || value > kLargestSide) return std::nullopt;
    return value;
}

bool readFlag(GKeyFile* file, const char* group, const char* key) {
    GError* error = nullptr;
    bool value = g_key_file_get_boolean(file, group, key, &error);
    if (error) {
        g_error_free(error);
        return false;
    }
    return value;
}

}  // namespace

std::filesystem::path WindowStateFile::defaultPath() {
    return std::filesystem::path(g_get_user_state_dir()) / "orvane-ploverly" / "window-state.ini";
}

std::optional<WindowFrameState> WindowStateFile::load(const std::string& group) const {
    KeyFilePtr file = loadKeyFile(path_);
    if (!file) return std::nullopt;
    auto width = readSide(file.get(), group.c_str(), "width");
    auto height = readSide(file.get(), group.c_str(), "height");
    if (!width || !height) return std::nullopt;
    return WindowFrameState{*width, *height, readFlag(file.get(), group.c_str(), "maximized"),
                            readFlag(file.get(), group.c_str(), "fullscreen")};
}

void WindowStateFile::save(const std::string& group, const WindowFrameState& state) const {
    // An unreadable file is replaced: what it held cannot be restored anyway.
    KeyFilePtr file = loadKeyFile(path_);
    if (!file) file.reset(g_key_file_new());
    g_key_file_set_integer(file.get(), group.c_str(), "width", state.width);
    g_key_file_set_integer(file.get(), group.c_str(), "height", state.height);
    g_key_file_set_boolean(file.get(), group.c_str(), "maximized", state.maximized);
    g_key_file_set_boolean(file.get(), group.c_str(), "fullscreen", state.fullscreen);
    g_mkdir_with_parents(path_.parent_path().c_str(), 0700);
    // g_key_file_save_to_file replaces the file in one step (g_file_set_contents).
    g_key_file_save_to_file(file.get(), path_.c_str(), nullptr);
}

}  // namespace orvane::gtk
