#include "store/snapshot_listing.h"

#include <algorithm>

#include "store/snapshot_pruning.h"

namespace orvane {
namespace {

bool isSnapshotName(const std::string& name) {
    return name.size() > 5 && name.front() != '.' && name.ends_with(".json");
}

}  // namespace

std::optional<std::vector<std::string>> snapshotNamesNewestFirst(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error == std::errc::no_such_file_or_directory) return std::vector<std::string>{};
    std::vector<std::pair<std::string, std::string>> keyed;
    for (auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        std::error_code kindError;
        // A link could lead anywhere: only the snapshot folder's own files are snapshots.
        if (!entries->is_regular_file(kindError) || entries->is_symlink(kindError)) continue;
        std::string name = entries->path().filename().string();
        if (isSnapshotName(name)) keyed.emplace_back(snapshotSortKey(name), std::move(name));
    }
    if (error) return std::nullopt;
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& [key, name] : keyed) names.push_back(std::move(name));
    return names;
}

}  // namespace orvane
