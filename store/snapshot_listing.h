#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The names of the snapshots in `folder`, newest first: the regular files whose names end in
// ".json" and do not start with "." (a write in progress, a file browser's own), in the order of
// their names, greatest first, which is the order of their time. None when the folder cannot be
// listed; an empty list when it is not there.
std::optional<std::vector<std::string>> snapshotNamesNewestFirst(const std::filesystem::path& folder);

}  // namespace orvane
