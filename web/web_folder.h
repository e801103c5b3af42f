#pragma once

#include <filesystem>
#include <optional>

#include "platform/platform.h"

namespace orvane {

// The folder of the web application's files, served under the private scheme: the
// resources folder's "web", in normal form; none when the resources folder is unknown.
[[nodiscard]] std::optional<std::filesystem::path> webFolderOf(platform::Platform& platform);

}  // namespace orvane
