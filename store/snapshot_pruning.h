#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

// How many entries the snapshot folder keeps.
inline constexpr std::size_t kSnapshotsKept = 40;

// The text by which entry names are ordered: the name in canonical composition (NFC), so that
// comparing keys byte by byte compares Unicode scalar values. A name that is not well-formed
// UTF-8 (Linux file names are bytes) is its own key.
std::string snapshotSortKey(const std::string& name);

// Which of `names` to remove so that `keep` remain, smallest first: positions into `names`,
// ordered by sort key; names with equal keys keep their order in `names`.
std::vector<std::size_t> namesToPrune(const std::vector<std::string>& names, std::size_t keep);

// Cuts the folder down to its `keep` entries with the greatest names. Sub-folders are neither
// counted nor removed, since removing one would take everything inside it. A folder that cannot
// be listed is left alone; an entry that cannot be removed stays and the next one is tried.
void pruneSnapshotFolder(const std::filesystem::path& folder, std::size_t keep);

}  // namespace orvane
