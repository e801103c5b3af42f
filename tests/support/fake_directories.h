#pragma once

#include <filesystem>
#include <vector>

#include "platform/directories.h"

namespace orvane::test_support {

// Directories that the test chooses, usually inside a temporary folder.
struct FakeDirectories : platform::Directories {
    std::vector<std::filesystem::path> applicationSupportDirectories() const override { return supportDirectories; }
    std::filesystem::path homeDirectory() const override { return home; }
    std::filesystem::path conventionalApplicationSupportDirectory() const override {
        return home / ".local" / "share";
    }

    std::vector<std::filesystem::path> supportDirectories;  // may be empty
    std::filesystem::path home;
};

}  // namespace orvane::test_support
