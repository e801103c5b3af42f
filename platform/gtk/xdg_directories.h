#pragma once

#include "platform/directories.h"

namespace orvane::gtk {

// The XDG user folders: the user data folder (normally ~/.local/share) stands for the
// application-support directory.
class XdgDirectories final : public platform::Directories {
public:
    std::vector<std::filesystem::path> applicationSupportDirectories() const override;
    std::filesystem::path conventionalApplicationSupportDirectory() const override;
    std::filesystem::path homeDirectory() const override;
};

}  // namespace orvane::gtk
