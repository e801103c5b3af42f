#pragma once

#include "platform/workspace.h"

namespace orvane::mac {

// The user's default applications and the Finder, through NSWorkspace. Nothing is read back.
class MacWorkspace final : public platform::Workspace {
public:
    // A text that makes no URL opens nothing.
    void openURL(const std::string& url) override;
    void showFiles(const std::vector<std::filesystem::path>& files) override;
    void openFolder(const std::filesystem::path& folder) override;
};

}  // namespace orvane::mac
