#include "store/data_folder.h"

#include <sys/stat.h>

#include "store/store_layout.h"

namespace orvane {
namespace {

bool existsAt(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Copies the legacy folder whole, or not at all: the copy is made under a staging name and
// renamed into place, so a copy that fails part way never leaves a partial data folder that
// the next start would take for a migrated one.
bool migrate(const std::filesystem::path& legacy, const std::filesystem::path& current) {
    std::filesystem::path staging = current.parent_path() / ("." + current.filename().string() + " (migrating)");
    std::error_code error;
    std::filesystem::remove_all(staging, error);
    std::filesystem::copy(legacy, staging,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                          error);
    if (!error) std::filesystem::rename(staging, current, error);
    if (!error) return true;
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    return false;
}

std::filesystem::path chooseFolder(const std::filesystem::path& base) {
    std::filesystem::path current = base / kDataFolderName;
    std::filesystem::path legacy = base / kLegacyDataFolderName;
    if (existsAt(current)) return current;
    if (existsAt(legacy)) return migrate(legacy, current) ? current : legacy;
    return current;
}

// The farm's records hold medicine use, prices and addresses: a folder made for them is the
// user's alone. A folder that is already there keeps the permissions it has.
void makePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder.parent_path(), ignored);
    ::mkdir(folder.c_str(), 0700);
}

}  // namespace

std::filesystem::path applicationSupportBase(const platform::Directories& directories) {
    auto listed = directories.applicationSupportDirectories();
    if (!listed.empty()) return listed.front();
    return directories.conventionalApplicationSupportDirectory();
}

std::filesystem::path prepareDataFolder(const std::filesystem::path& base) {
    std::filesystem::path folder = chooseFolder(base);
    makePrivateFolder(folder);
    makePrivateFolder(folder / kSnapshotFolderName);
    return folder;
}

}  // namespace orvane
