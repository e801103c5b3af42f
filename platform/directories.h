#pragma once

#include <filesystem>
#include <vector>

namespace orvane::platform {

// Where the user's folders are. The list may be empty; the core uses only its first entry.
struct Directories {
    virtual std::vector<std::filesystem::path> applicationSupportDirectories() const = 0;
    // Where the platform keeps applications' data in the home folder when the list names no folder:
    // ~/.local/share on Linux, ~/Library/Application Support on the Mac.
    virtual std::filesystem::path conventionalApplicationSupportDirectory() const = 0;
    virtual std::filesystem::path homeDirectory() const = 0;
    virtual ~Directories() = default;
};

}  // namespace orvane::platform
