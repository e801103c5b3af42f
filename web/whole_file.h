#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

// The whole file's bytes; none when it cannot be read (missing, a folder, no permission).
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace orvane
