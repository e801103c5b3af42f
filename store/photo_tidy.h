#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace orvane {

// Adds to `named` each of `ids` that occurs in the JSON text as a whole string value or key.
// Strings are read as written, escapes not decoded: an id is made of letters, digits, "_" and
// "-", which JSON never escapes.
void findNamedIds(std::string_view json, const std::set<std::string>& ids, std::set<std::string>& named);

struct PhotoTidyResult {
    std::size_t removed = 0;                // photo files removed
    std::optional<platform::Failure> failure;  // why nothing was removed
};

// Removes the photo files of `photoFolder` whose photo no file of `sources` names and that is
// not in `keep`. A source that exists but cannot be read stops the tidy-up before anything is
// removed: a photo it may name must not go. Entries that are not photo files stay.
PhotoTidyResult tidyPhotoFolder(const std::filesystem::path& photoFolder,
                                const std::vector<std::filesystem::path>& sources, const std::set<std::string>& keep);

}  // namespace orvane
