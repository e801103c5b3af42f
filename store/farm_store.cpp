#include "store/farm_store.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "store/data_folder.h"
#include "store/durable_file.h"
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
      folder_(prepareDataFolder(applicationSupportBase(directories))),
      lock_(folder_) {
    if (!lock_.held()) return;
    // A write that a kill or a power cut interrupted leaves its temporary file; it is not data.
    removeStrayTemporaryFiles(folder_);
    removeStrayTemporaryFiles(snapshotFolder());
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
std::filesystem::path FarmStore::formDraftPath() const { return folder_ / kFormDraftName; }

std::optional<std::string> FarmStore::refusalWithoutLock() const {
    switch (lock_.state()) {
    case FolderLock::State::Held:
        return std::nullopt;
    case FolderLock::State::Busy:
        return "Nothing was written: the farm's records are open in another Orvane Ploverly.";
    case FolderLock::State::Failed:
        break;
    }
    return "Could not save \"" + documentPath().string() + "\": the data folder could not be locked, " +
           lock_.failure();
}

std::optional<std::string> FarmStore::persist(const std::string& text) {
    if (text.empty()) return "The farm document is empty; an empty document is not saved.";
    if (auto refusal = refusalWithoutLock()) return refusal;
    std::optional<std::string> failure;
    queue_.sync([&] {
        rotatePreviousCopyIfDue();
        // Farm records hold medicine use, prices and addresses: a new document is the user's alone.
        failure = writeFileDurably(documentPath(), text, 0600);
    });
    return failure;
}

// Keeps the document as it stood before the first save of each window of more than 600 seconds.
// The old copy stays until the new one is whole in its place; a rotation that failed is tried
// again at the next save.
void FarmStore::rotatePreviousCopyIfDue() {
    if (!existsAt(documentPath())) return;
    if (!(clock_.now() - lastRotation_ > kRotationInterval)) return;
    if (copyFileDurably(documentPath(), previousCopyPath(), Placing::Replace)) return;
    lastRotation_ = clock_.now();
}

std::optional<std::string> FarmStore::snapshot(const std::string& reason) {
    if (auto refusal = refusalWithoutLock()) return refusal;
    std::optional<std::string> failure;
    queue_.sync([&] {
        if (!existsAt(documentPath())) return;
        failure = copySnapshot(reason);
        pruneSnapshotFolder(snapshotFolder(), kSnapshotsKept);
    });
    return failure;
}

std::optional<std::string> FarmStore::copySnapshot(const std::string& reason) {
    const std::filesystem::path target = snapshotFolder() / snapshotFileName(clock_.now(), reason);
    const std::error_code error = copyFileDurably(documentPath(), target, Placing::NeverReplace);
    if (!error || error == std::errc::file_exists) return std::nullopt;
    return "The safety snapshot \"" + target.string() + "\" could not be written: " + error.message();
}

std::optional<std::string> FarmStore::persistFormDraft(const std::string& text) {
    if (auto refusal = refusalWithoutLock()) return refusal;
    std::optional<std::string> failure;
    queue_.sync([&] {
        if (!text.empty()) {
            // What is typed into a form (notes, prices) is the user's alone, like the document.
            failure = writeFileDurably(formDraftPath(), text, 0600);
            return;
        }
        std::error_code error;
        std::filesystem::remove(formDraftPath(), error);
        if (error) failure = "The form's draft \"" + formDraftPath().string() + "\" could not be removed: " + error.message();
    });
    return failure;
}

std::optional<std::string> FarmStore::formDraft() {
    std::optional<std::string> text;
    queue_.sync([&] {
        std::ifstream in(formDraftPath(), std::ios::binary);
        if (in) text = std::string(std::istreambuf_iterator<char>(in), {});
    });
    return text;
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
