#pragma once

#include "platform/directories.h"

namespace orvane::mac {

// The user's folders as NSFileManager knows them.
class MacDirectories final : public platform::Directories {
public:
    // The user domain's application-support folders (normally ~/Library/Application Support).
    std::vector<std::filesystem::path> applicationSupportDirectories() const override;
    // ~/Library/Application Support.
    std::filesystem::path conventionalApplicationSupportDirectory() const override;
    std::filesystem::path homeDirectory() const override;
};

}  // namespace orvane::mac
