#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

// A regular file's whole content; none when it cannot be opened or read, or is no regular
// file (missing, a folder, a device, no permission).
[[nodiscard]] std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace orvane
