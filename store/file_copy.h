#pragma once

#include <filesystem>
#include <system_error>

namespace orvane {

// Copies the file at `source` to `destination`, which must not exist yet: an existing entry
// there is never replaced. A copy that fails part way is removed again, so a destination
// either holds the whole source or is not there.
std::error_code copyFileExclusively(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace orvane
