#pragma once

#include <filesystem>

#include "platform/directories.h"

namespace orvane {

// The folder that holds the user's application data: the platform's first application-support
// directory, else the conventional place under the home folder.
std::filesystem::path applicationSupportBase(const platform::Directories& directories);

// Finds the data folder in `base`, migrating the legacy folder when only it exists, and creates
// the folder and its snapshot folder. Never fails: a failed migration means the legacy folder
// for this run, and failed creation shows later as failing writes.
std::filesystem::path prepareDataFolder(const std::filesystem::path& base);

}  // namespace orvane
