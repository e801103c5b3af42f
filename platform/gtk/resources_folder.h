#pragma once

#include <filesystem>
#include <optional>

namespace orvane::gtk {

// The application's resources folder for an executable at `executable`: "resources" beside it
// (the build tree), else "../share/orvane-ploverly" from its folder (an installed prefix);
// none when neither is a folder.
std::optional<std::filesystem::path> resourcesFolderFor(const std::filesystem::path& executable);

// The running executable's path (/proc/self/exe); none when it cannot be read.
std::optional<std::filesystem::path> runningExecutable();

}  // namespace orvane::gtk
