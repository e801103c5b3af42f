#include "store/farm_store.h"

#include <cstdlib>
#include <mutex>

#include "store/data_folder.h"
#include "store/durable_file.h"
#include "store/file_copy.h"
#include "store/snapshot_name.h"
#include "store/snapshot_pruning.h"
#include "store/store_layout.h"

namespace orvane {
namespace {

struct SharedEnvironment {
    const platform::Directories* directories = nullptr;
    const platform::Clock* clock = nullptr;
    platform::Workspace* workspace = nullptr;
};

SharedEnvironment& sharedEnvironment() {
    static SharedEnvironment environment;
    return environment;
}

std::mutex& sharedEnvironmentMutex() {
    static std::mutex mutex;
    return mutex;
}

bool existsAt(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

}  // namespace

FarmStore::FarmStore(const platform::Directories& directories, const platform::Clock& clock,
                     platform::Workspace& workspace)
    : queue_("kestovar.farm.store"),
      clock_(clock),
      workspace_(workspace),
      folder_(prepareDataFolder(applicationSupportBase(directories))) {
    // A save that a kill or a power cut interrupted leaves its temporary file; it is not data.
    removeStrayTemporaryFiles(documentPath());
}

void FarmStore::provideSharedEnvironment(const platform::Directories& directories, const platform::Clock& clock,
                                         platform::Workspace& workspace) {
    std::lock_guard lock(sharedEnvironmentMutex());
    sharedEnvironment() = {&directories, &clock, &workspace};
}

FarmStore& FarmStore::shared() {
    // Never destroyed: the store's worker thread must outlive every static that might save late.
    static FarmStore* instance = [] {
        SharedEnvironment environment;
        {
            std::lock_guard lock(sharedEnvironmentMutex());
            environment = sharedEnvironment();
        }
        if (!environment.directories || !environment.clock || !environment.workspace) std::abort();
        return new FarmStore(*environment.directories, *environment.clock, *environment.workspace);
    }();
    return *instance;
}

std::filesystem::path FarmStore::documentPath() const { return folder_ / kDocumentName; }
std::filesystem::path FarmStore::previousCopyPath() const { return folder_ / kPreviousCopyName; }
std::filesystem::path FarmStore::snapshotFolder() const { return folder_ / kSnapshotFolderName; }

std::optional<std::string> FarmStore::persist(const std::string& text) {
    if (text.empty()) return "The farm document is empty; an empty document is not saved.";
    std::optional<std::string> failure;
    queue_.sync([&] {
        rotatePreviousCopyIfDue();
        failure = writeFileDurably(documentPath(), text);
    });
    return failure;
}

// Keeps the document as it stood before the first save of each window of more than 600 seconds.
void FarmStore::rotatePreviousCopyIfDue() {
    if (!existsAt(documentPath())) return;
    if (!(clock_.now() - lastRotation_ > kRotationInterval)) return;
    std::error_code ignored;
    // Not remove_all: should a folder stand at that name, it is the user's and stays.
    std::filesystem::remove(previousCopyPath(), ignored);
    copyFileExclusively(documentPath(), previousCopyPath());
    lastRotation_ = clock_.now();
}

void FarmStore::snapshot(const std::string& reason) {
    queue_.sync([&] {
        if (!existsAt(documentPath())) return;
        copySnapshot(reason);
        pruneSnapshotFolder(snapshotFolder(), kSnapshotsKept);
    });
}

void FarmStore::copySnapshot(const std::string& reason) {
    std::string name = snapshotFileName(clock_.now(), reason);
    // A name with a NUL would be cut short by the file system calls; such a name is refused.
    if (name.find('\0') != std::string::npos) return;
    copyFileExclusively(documentPath(), snapshotFolder() / name);
}

void FarmStore::reveal() {
    std::filesystem::path document = documentPath();
    if (existsAt(document)) {
        workspace_.showFiles({document});
    } else {
        workspace_.openFolder(folder_);
    }
}

double FarmStore::lastRotation() {
    double value = 0;
    queue_.sync([&] { value = lastRotation_; });
    return value;
}

}  // namespace orvane
