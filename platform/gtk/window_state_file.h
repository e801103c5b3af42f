#pragma once

#include <filesystem>
#include <utility>
#include <optional>
#include <string>

namespace orvane::gtk {

// A window's frame as GTK can restore it: the size it has when neither maximized nor
// fullscreen, and whether it is either.
struct WindowFrameState {
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool fullscreen = false;
    bool operator==(const WindowFrameState&) const = default;
};

// Window frames kept across runs in a key file, one group per autosave name.
class WindowStateFile {
public:
    // <the user's state folder>/orvane-ploverly/window-state.ini
    static std::filesystem::path defaultPath();

    explicit WindowStateFile(std::filesystem::path path = defaultPath()) : path_(std::move(path)) {}

    // None when the file, the group or its size is missing or unreadable.
    std::optional<WindowFrameState> load(const std::string& group) const;
    // Keeps the other groups of the file; a failure to write is ignored.
    void save(const std::string& group, const WindowFrameState& state) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace orvane::gtk
