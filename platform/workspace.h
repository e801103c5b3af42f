#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::platform {

// The desktop: the user's default applications and the file browser. Nothing is read back.
struct Workspace {
    // Opens a URL (https, mailto, tel, ...) in the application the user chose for it.
    virtual void openURL(const std::string& url) = 0;
    // Shows the files in the file browser, selected.
    virtual void showFiles(const std::vector<std::filesystem::path>& files) = 0;
    // Opens a folder in the file browser.
    virtual void openFolder(const std::filesystem::path& folder) = 0;
    virtual ~Workspace() = default;
};

}  // namespace orvane::platform
