/*
 * Keeps the farm's document, previous copy, snapshots, photos, form draft and sharing record in
 * one data folder, and exchanges files with other computers through a shared folder. File work is
 * passed to queue_: the sync calls wait for their result, while the InOrder calls return at once
 * and answer through a callback. The counters and the set of photo ids have no lock of their own,
 * as they are touched inside queued jobs. Saving a document, draft, snapshot or photo is refused
 * while the folder lock is not held. A back-up's photos come in by two steps: openBackupInOrder
 * stages them, then keepStagedPhotos moves them in or discardStagedPhotos drops them.
 */
#include "store/farm_store.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "store/backup_archive.h"
#include "store/data_folder.h"
#include "store/durable_file.h"
#include "store/fd_io.h"
#include "store/snapshot_listing.h"
#include "store/snapshot_name.h"
#include "store/snapshot_pruning.h"
#include "store/store_layout.h"
#include "store/whole_file.h"

namespace orvane {

using platform::Failure;

namespace {

// Borrowed pointers, null until provideSharedEnvironment fills them in. The objects must outlive
// the shared store, which is built from them and never destroyed.
struct SharedEnvironment {
    const platform::Directories* directories = nullptr;
    const platform::Clock* clock = nullptr;
    platform::Workspace* workspace = nullptr;
};

// A function's static is built at its first use, so a call made while other statics are still
// being set up finds it ready.
SharedEnvironment& sharedEnvironment() {
    static SharedEnvironment environment;
    return environment;
}

std::mutex& sharedEnvironmentMutex() {
    static std::mutex mutex;
    return mutex;
}

// An error answers false, so a path that cannot be examined counts as absent.
bool existsAt(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Gives at most four bytes. gcount tells how many were read: a file of two bytes gives two, and
// one that cannot be opened gives an empty string.
std::string firstBytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char bytes[4] = {};
    in.read(bytes, sizeof bytes);
    return std::string(bytes, static_cast<std::size_t>(in.gcount()));
}

}  // namespace

// The folder is chosen, migrated and made before the lock is tried, since the lock is made from
// folder_. In the class, folder_ must therefore be declared before lock_.
FarmStore::FarmStore(const platform::Directories& directories, const platform::Clock& clock,
                     platform::Workspace& workspace)
    : queue_("kestovar.farm.store"),
      clock_(clock),
      workspace_(workspace),
      folder_(prepareDataFolder(applicationSupportBase(directories))),
      lock_(folder_) {
    // Read before any write, on this thread: from then on no write sets the process's umask.
    static_cast<void>(processUmask());
    // Without the lock another process may be at work here. Clearing the staging folder then could
    // take the photos out from under that process's restore.
    if (!lock_.held()) return;
    // A write that a kill or a power cut interrupted leaves its temporary file; it is not data.
    removeStrayTemporaryFiles(folder_);
    removeStrayTemporaryFiles(snapshotFolder());
    // The photo folder is made with the first photo and may be missing here. Its listing then ends
    // at once and nothing is removed.
    removeStrayTemporaryFiles(photoFolder());
    // A restore that the app did not live to finish: its photos were never the farm's.
    std::error_code ignored;
    std::filesystem::remove_all(restoreStagingFolder(), ignored);
}

// Queued jobs hold `this`, so they must have run before the members they use are destroyed.
FarmStore::~FarmStore() { waitForPendingWrites(); }

// shared() reads these once, when it makes its instance, so a call after that has no effect on the
// shared store.
void FarmStore::provideSharedEnvironment(const platform::Directories& directories, const platform::Clock& clock,
                                         platform::Workspace& workspace) {
    std::lock_guard lock(sharedEnvironmentMutex());
    sharedEnvironment() = {&directories, &clock, &workspace};
}

FarmStore& FarmStore::shared() {
    // Never destroyed: the store's worker thread must outlive every static that might save late.
    static FarmStore* instance = [] {
        // The pointers are copied under the mutex and the store is built after it is released, so
        // the constructor's file work does not keep the mutex.
        SharedEnvironment environment;
        {
            std::lock_guard lock(sharedEnvironmentMutex());
            environment = sharedEnvironment();
        }
        // provideSharedEnvironment must come before the first call of shared(). With any of the
        // three still null there is no store to return, so the process ends here.
        if (!environment.directories || !environment.clock || !environment.workspace) std::abort();
        return new FarmStore(*environment.directories, *environment.clock, *environment.workspace);
    }();
    return *instance;
}

// These name where things belong and do not look at the disk: the file or folder may not be there.
std::filesystem::path FarmStore::documentPath() const { return folder_ / kDocumentName; }
std::filesystem::path FarmStore::previousCopyPath() const { return folder_ / kPreviousCopyName; }
std::filesystem::path FarmStore::snapshotFolder() const { return folder_ / kSnapshotFolderName; }
std::filesystem::path FarmStore::formDraftPath() const { return folder_ / kFormDraftName; }
std::filesystem::path FarmStore::photoFolder() const { return folder_ / kPhotoFolderName; }
// Lies in the data folder beside the photo folder, because moveFileDurably moves a file within one
// file system.
std::filesystem::path FarmStore::restoreStagingFolder() const { return folder_ / kRestoreStagingName; }

// The id becomes part of a file name, so it is checked before any path is built. A path in the
// answer does not mean that the photo exists.
std::optional<std::filesystem::path> FarmStore::photoPath(std::string_view id, PhotoSize size) const {
    if (!isValidPhotoId(id)) return std::nullopt;
    return photoFolder() / photoFileName(id, size);
}

// None means that writing may go on. Busy and Failed get different words because the first is
// cured by closing the other app, while the second carries the lock's own reason.
std::optional<Failure> FarmStore::refusalWithoutLock() const {
    switch (lock_.state()) {
    case FolderLock::State::Held:
        return std::nullopt;
    case FolderLock::State::Busy:
        return Failure{"Nothing was written: the farm's records are open in another Orvane Ploverly."};
    case FolderLock::State::Failed:
        break;
    }
    return Failure{"Could not save \"" + documentPath().string() + "\": the data folder could not be locked, " +
                   lock_.failure()};
}

// Waits its turn on the queue behind saves already handed to persistInOrder, so an older text does
// not land on top of this one.
std::optional<Failure> FarmStore::persist(const std::string& text) {
    std::optional<Failure> failure;
    // Capturing by reference works because sync returns after the job has run, while `failure` and
    // `text` still exist.
    queue_.sync([&] { failure = writeDocument(text); });
    return failure;
}

// The job owns the text, so the caller may drop its own at once. `done` may be empty; otherwise it
// runs inside the job, on success too, with no failure.
void FarmStore::persistInOrder(std::string text, PersistDone done) {
    queue_.async([this, text = std::move(text), done = std::move(done)] {
        std::optional<Failure> failure = writeDocument(text);
        if (done) done(std::move(failure));
    });
}

void FarmStore::persistInOrder(std::vector<std::string> parts, PersistDone done) {
    queue_.async([this, parts = std::move(parts), done = std::move(done)] {
        std::optional<Failure> failure = writeDocumentParts(parts);
        if (done) done(std::move(failure));
    });
}

// An empty job: the queue runs jobs in order, so once this one has run, those queued before the
// call have run too. Jobs queued later are not waited for.
void FarmStore::waitForPendingWrites() {
    queue_.sync([] {});
}

// Asked through the queue because the counter changes there. The answer therefore includes the
// saves that were queued before this call.
std::uint64_t FarmStore::documentsWritten() {
    std::uint64_t count = 0;
    queue_.sync([&] { count = documentsWritten_; });
    return count;
}

// Runs on queue_.
std::optional<Failure> FarmStore::writeDocument(const std::string& text) {
    // The span views `text` itself as a single part, without a copy; it is used up before this
    // call returns.
    return writeDocumentParts(std::span<const std::string>(&text, 1));
}

// The parts are written one after the other into the one file, never joined in memory: a
// document of many megabytes is not copied again on its way to the disk.
std::optional<Failure> FarmStore::writeDocumentParts(std::span<const std::string> parts) {
    // The sizes are summed because single parts may be empty: {"", "{}"} has size 2 and is saved,
    // while {"", ""} has size 0 and is refused. Refusing comes before the rotation, so an empty
    // save leaves the previous copy alone too.
    std::size_t size = 0;
    for (const std::string& part : parts) size += part.size();
    if (size == 0) return Failure{"The farm document is empty; an empty document is not saved."};
    if (auto refusal = refusalWithoutLock()) return refusal;
    // Must come before the write: it copies the document that is on the disk now. After the write
    // it would keep the new text as the previous copy.
    rotatePreviousCopyIfDue();
    // Farm records hold medicine use, prices and addresses: a new document is the user's alone.
    std::optional<Failure> failure = writeFileDurablyWith(documentPath(), 0600, [parts](int fd) {
        // The first part that fails ends the writing. The error makes the durable write drop its
        // temporary file, so the old document stays whole.
        for (const std::string& part : parts) {
            if (std::error_code error = writeAll(fd, part)) return error;
        }
        return std::error_code{};
    });
    // A failed flush of the folder is a failure too, so a document can be in place and still not
    // be counted.
    if (!failure) ++documentsWritten_;
    return failure;
}

// Keeps the document as it stood before the first save of each window of more than 600 seconds.
// The old copy stays until the new one is whole in its place; a rotation that failed is tried
// again at the next save.
void FarmStore::rotatePreviousCopyIfDue() {
    // The first save of all has nothing to keep. It leaves lastRotation_ as it was, so it does not
    // start a window.
    if (!existsAt(documentPath())) return;
    // The comparison is strict. With an interval of 600 and a last rotation at 1000, a save at
    // 1600 keeps the old copy and one at 1601 rotates.
    if (!(clock_.now() - lastRotation_ > kRotationInterval)) return;
    // A returned failure makes the condition true. It is not passed on: the document is still
    // saved, and lastRotation_ stays unchanged so that the next save tries again.
    if (copyFileDurably(documentPath(), previousCopyPath(), Placing::Replace)) return;
    lastRotation_ = clock_.now();
}

// Runs on the queue, so the snapshot holds the saves queued before it.
std::optional<Failure> FarmStore::snapshot(const std::string& reason) {
    if (auto refusal = refusalWithoutLock()) return refusal;
    std::optional<Failure> failure;
    queue_.sync([&] {
        // With no document there is nothing to keep and the answer is success. joinFarm relies on
        // this: a computer without a farm of its own can still join one.
        if (!existsAt(documentPath())) return;
        failure = copySnapshot(reason);
    });
    return failure;
}

std::optional<Failure> FarmStore::copySnapshot(const std::string& reason) {
    // Read once, so that the tries share one time and their names differ by the attempt number
    // alone.
    const double now = clock_.now();
    // Declared outside the loop so that the failure below can name the file tried last.
    std::filesystem::path target;
    std::optional<Failure> failure;
    for (int attempt = 1; attempt <= kSnapshotNameTries; ++attempt) {
        target = snapshotFolder() / snapshotFileName(now, reason, attempt);
        // The pruning joins the copy's folder flush: one flush makes both the new name and the
        // removal of the oldest survive a power cut.
        failure = copyFileDurably(documentPath(), target, Placing::NeverReplace,
                                  [this] { pruneSnapshotFolder(snapshotFolder(), kSnapshotsKept); });
        // Another name helps only against a name that is taken; any other failure ends the tries.
        // If all the names are taken, the last file_exists failure is the one reported.
        if (!failure || failure->cause != std::errc::file_exists) break;
    }
    if (!failure) return std::nullopt;
    return Failure{"The safety snapshot \"" + target.string() + "\" could not be written: " + failure->reason};
}

// Listing on the queue keeps it apart from a copy or a pruning in progress. None means that there
// is no listing, which differs from an empty one.
std::optional<std::vector<std::string>> FarmStore::snapshotNames() {
    std::optional<std::vector<std::string>> names;
    queue_.sync([&] { names = snapshotNamesNewestFirst(snapshotFolder()); });
    return names;
}

platform::Result<std::string> FarmStore::readSnapshot(const std::string& name) {
    // Starts as the answer for an unknown name. The ways out of the job that know better replace
    // it.
    platform::Result<std::string> result = Failure{"No safety snapshot is called \"" + name + "\"."};
    queue_.sync([&] {
        const auto names = snapshotNamesNewestFirst(snapshotFolder());
        // The name must be one that the listing gave before it is joined to the folder. A name
        // such as "../other" gets the answer for an unknown snapshot and leads to no other file.
        if (!names || std::find(names->begin(), names->end(), name) == names->end()) return;
        const std::filesystem::path path = snapshotFolder() / name;
        std::error_code sizeError;
        // On an error file_size returns the largest value there is, which would pass for too
        // large. The test of sizeError prevents that and leaves the answer to the read below.
        if (std::filesystem::file_size(path, sizeError) > kLargestBackupDocument && !sizeError) {
            result = Failure{"The safety snapshot \"" + name + "\" is too large to be a farm document."};
            return;
        }
        if (auto text = readWholeFile(path)) {
            result = std::move(*text);
            return;
        }
        result = Failure{"The safety snapshot \"" + path.string() + "\" could not be read."};
    });
    return result;
}

void FarmStore::persistFormDraftInOrder(std::string text, PersistDone done) {
    queue_.async([this, text = std::move(text), done = std::move(done)] {
        std::optional<Failure> failure = writeFormDraft(text);
        if (done) done(std::move(failure));
    });
}

// Runs on queue_.
std::optional<Failure> FarmStore::writeFormDraft(const std::string& text) {
    if (auto refusal = refusalWithoutLock()) return refusal;
    // What is typed into a form (notes, prices) is the user's alone, like the document.
    if (!text.empty()) return writeFileDurably(formDraftPath(), text, 0600);
    // An empty text means that there is no draft any more, so its file goes. Removing a file that
    // is not there is no error, so clearing twice succeeds.
    std::error_code error;
    std::filesystem::remove(formDraftPath(), error);
    if (error)
        return Failure{"The form's draft \"" + formDraftPath().string() +
                       "\" could not be removed: " + error.message()};
    return std::nullopt;
}

// Both pictures are needed before anything is written. If the thumbnail fails after the full
// picture was stored, that file stays; a repeat with the same bytes accepts it and goes on to the
// thumbnail.
std::optional<Failure> FarmStore::writePhoto(std::string_view id, std::string_view full,
                                                 std::string_view thumbnail) {
    if (!isValidPhotoId(id)) return Failure{"\"" + std::string(id) + "\" is not a photo id."};
    if (full.empty() || thumbnail.empty()) return Failure{"The photo \"" + std::string(id) + "\" has no picture."};
    if (auto refusal = refusalWithoutLock()) return refusal;
    std::optional<Failure> failure;
    queue_.sync([&] {
        failure = makePhotoFolder();
        if (!failure) failure = writePhotoFile(id, PhotoSize::Full, full);
        if (!failure) failure = writePhotoFile(id, PhotoSize::Thumbnail, thumbnail);
        // tidyPhotos passes these ids to tidyPhotoFolder beside the files that name photos, as a
        // new photo may not be named in a saved document yet.
        if (!failure) photosWrittenThisRun_.insert(std::string(id));
    });
    return failure;
}

// Read on the queue, so a draft handed over earlier by persistFormDraftInOrder is the one
// returned.
std::optional<std::string> FarmStore::formDraft() {
    std::optional<std::string> text;
    queue_.sync([&] { text = readWholeFile(formDraftPath()); });
    return text;
}

// Called ahead of storing photos because prepareDataFolder makes the data and snapshot folders but
// not this one. An existing folder counts as success.
std::optional<Failure> FarmStore::makePhotoFolder() const {
    if (const auto failure = makeFolderDurably(photoFolder(), 0700))
        return Failure{"The photo folder \"" + photoFolder().string() + "\" could not be made: " + failure->reason};
    return std::nullopt;
}

// The id must be valid already: photoPath gives none for any other, and it is dereferenced
// unchecked. writePhoto and writePhotoPart test it first.
std::optional<Failure> FarmStore::writePhotoFile(std::string_view id, PhotoSize size, std::string_view bytes) {
    const std::filesystem::path path = *photoPath(id, size);
    const std::optional<Failure> written = writeNewFileDurably(path, bytes, 0600);
    // A taken name is not a failure yet. If the stored bytes equal the given ones the photo counts
    // as written, so the same write can be repeated; other bytes are refused and the stored file
    // stays.
    const bool wasThere = written && written->cause == std::errc::file_exists;
    if (written && !wasThere) return Failure{"Could not save \"" + path.string() + "\": " + written->reason};
    // Read back: the answer says the photo is there as given, also when it was there before.
    const std::optional<std::string> stored = readWholeFile(path);
    if (!stored) return Failure{"The photo \"" + path.string() + "\" could not be read back."};
    if (*stored != bytes) {
        return Failure{wasThere ? "A different photo is already stored as \"" + path.string() + "\"."
                             : "The photo \"" + path.string() + "\" did not read back as written."};
    }
    return std::nullopt;
}

// Stores one size alone. The id is noted as written this run even while the other size is still to
// come.
std::optional<Failure> FarmStore::writePhotoPart(const PhotoFileName& part, std::string_view bytes) {
    if (!isValidPhotoId(part.id)) return Failure{"\"" + part.id + "\" is not a photo id."};
    if (auto refusal = refusalWithoutLock()) return refusal;
    std::optional<Failure> failure;
    queue_.sync([&] {
        failure = makePhotoFolder();
        if (!failure) failure = writePhotoFile(part.id, part.size, bytes);
        if (!failure) photosWrittenThisRun_.insert(part.id);
    });
    return failure;
}

// On the queue, so no save of this store changes the document or the photos while the archive is
// being made, and the saves queued earlier are in it.
std::optional<Failure> FarmStore::backUpTo(const std::filesystem::path& target) {
    std::optional<Failure> failure;
    queue_.sync([&] { failure = writeBackupArchive(target, documentPath(), photoFolder()); });
    return failure;
}

void FarmStore::openBackupInOrder(std::filesystem::path source, BackupOpened done) {
    queue_.async([this, source = std::move(source), done = std::move(done)] {
        BackupOpening opening = openBackupFile(source);
        if (done) done(std::move(opening));
    });
}

// Runs on queue_.
BackupOpening FarmStore::openBackupFile(const std::filesystem::path& source) {
    // Photos left from an earlier opening must not mix with this back-up's. This is done for a
    // plain document too, so keepStagedPhotos then finds no folder and has nothing to bring in.
    std::error_code ignored;
    std::filesystem::remove_all(restoreStagingFolder(), ignored);
    BackupOpening opening;
    // A file that does not begin like a zip is taken as a bare document. Its size is tested first
    // so that a huge file is not read into memory; if the size cannot be had, the read decides.
    if (!looksLikeZip(firstBytesOf(source))) {
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(source, sizeError);
        if (!sizeError && size > kLargestBackupDocument)
            opening.failure = {"The file is too large to be a Ploverly back-up."};
        else if (auto text = readWholeFile(source)) opening.document = std::move(*text);
        else opening.failure = {"The file \"" + source.string() + "\" could not be read."};
        return opening;
    }
    // The whole archive is checked before the first photo is staged, so a back-up that fails the
    // check leaves no photos behind.
    BackupContents contents = checkBackupArchive(source);
    if (contents.failure) return {{}, 0, std::move(contents.failure)};
    // Photos are what gets written here. A back-up without them needs neither the lock nor free
    // space, and can be opened while another process holds the folder.
    if (!contents.photos.empty()) {
        if (auto refusal = refusalWithoutLock()) return {{}, 0, std::move(refusal)};
        const std::filesystem::space_info space = std::filesystem::space(folder_, ignored);
        // `ignored` was used by the removal above, but space sets it anew. It is tested first
        // because on an error the space fields hold the largest value, which would look like ample
        // room.
        if (ignored || space.available < contents.photoBytes + kBackupFreeSpaceMargin) {
            // Shifting by 20 bits divides by 1048576 and rounds down: 5767168 bytes, five and a
            // half times that, are shown as 5 MB.
            return {{}, 0, Failure{"The back-up's photos need " + std::to_string(contents.photoBytes >> 20) +
                                   " MB and a margin, more than the free space on the disk of \"" + folder_.string() +
                                   "\"."}};
        }
        if (auto failure = stageBackupPhotos(source, contents, restoreStagingFolder())) return {{}, 0, std::move(failure)};
    }
    return {std::move(contents.document), contents.photos.size(), std::nullopt};
}

std::optional<Failure> FarmStore::keepStagedPhotos() {
    if (auto refusal = refusalWithoutLock()) return refusal;
    std::optional<Failure> failure;
    queue_.sync([&] {
        std::error_code error;
        std::filesystem::directory_iterator staged(restoreStagingFolder(), error);
        // No staging folder means that the back-up had no photos or that they were already brought
        // in. Both are success.
        if (error == std::errc::no_such_file_or_directory) return;
        failure = makePhotoFolder();
        // Stops at the first failure and leaves the staging folder standing. Photos moved so far
        // have left it, so another call goes on with the rest.
        for (auto end = std::filesystem::directory_iterator(); !failure && !error && staged != end; staged.increment(error))
            failure = keepStagedPhoto(staged->path());
        if (!failure && error) failure = Failure{"The restored photos could not be listed: " + error.message()};
        // Reached without a failure, the folder holds at most copies of photos already stored and
        // files that are not photos.
        if (!failure) std::filesystem::remove_all(restoreStagingFolder(), error);
    });
    return failure;
}

// Runs on queue_.
std::optional<Failure> FarmStore::keepStagedPhoto(const std::filesystem::path& staged) {
    const auto photo = parsePhotoFileName(staged.filename().string());
    if (!photo) return std::nullopt;  // a write cut short: not a photo
    const std::filesystem::path target = photoFolder() / staged.filename();
    const std::optional<Failure> moved = moveFileDurably(staged, target);
    // The same photo may be in the farm already. With equal bytes the stored one stays and the
    // staged copy goes with the staging folder; with different bytes nothing is replaced.
    if (moved && moved->cause == std::errc::file_exists) {
        if (readWholeFile(target) != readWholeFile(staged))
            return Failure{"A different photo is already stored as \"" + target.string() + "\"."};
    } else if (moved) {
        return Failure{"Could not save \"" + target.string() + "\": " + moved->reason};
    }
    photosWrittenThisRun_.insert(photo->id);
    return std::nullopt;
}

// For a restore that is given up. Its errors can be ignored because openBackupFile and the next
// start with the lock clear the folder again.
void FarmStore::discardStagedPhotos() {
    queue_.sync([&] {
        std::error_code ignored;
        std::filesystem::remove_all(restoreStagingFolder(), ignored);
    });
}

// Every file that may be restored and then want its photos: the document, its previous copy
// and the snapshots (sub-folders and other kinds of entry are not documents).
// None when the snapshot folder is there but cannot be listed: its snapshots may name photos.
std::optional<std::vector<std::filesystem::path>> FarmStore::photoNamingFiles() const {
    // The first two are listed without a look at whether they exist.
    std::vector<std::filesystem::path> files{documentPath(), previousCopyPath()};
    std::error_code error;
    std::filesystem::directory_iterator entries(snapshotFolder(), error);
    for (auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        std::error_code kindError;
        if (entries->is_regular_file(kindError)) files.push_back(entries->path());
    }
    // A snapshot folder that does not exist holds no snapshots, so the two files above are the
    // full answer.
    if (error && error != std::errc::no_such_file_or_directory) return std::nullopt;
    return files;
}

// Gathering the naming files and removing photos happen in one job, so no save of this store can
// name a photo between the two.
PhotoTidyResult FarmStore::tidyPhotos() {
    if (auto refusal = refusalWithoutLock()) return {0, refusal};
    PhotoTidyResult result;
    queue_.sync([&] {
        const auto sources = photoNamingFiles();
        // A removed photo cannot be brought back, so when it is unknown what the snapshots name,
        // nothing is removed at all.
        if (!sources) {
            result.failure = Failure{"No photo was removed: the snapshot folder \"" + snapshotFolder().string() +
                                     "\" could not be read."};
            return;
        }
        result = tidyPhotoFolder(photoFolder(), *sources, photosWrittenThisRun_);
    });
    return result;
}

// Shows the document itself where there is one; before the first save the folder is opened
// instead.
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

std::filesystem::path FarmStore::sharedFarmPath() const { return folder_ / kSharedFarmName; }

// For callers outside the queue. A job already on the queue uses sharedFarmHere, which does not
// wait for a turn.
std::optional<SharedFarm> FarmStore::sharedFarm() {
    std::optional<SharedFarm> sharing;
    queue_.sync([&] { sharing = sharedFarmHere(); });
    return sharing;
}

// Runs on queue_.
std::optional<SharedFarm> FarmStore::sharedFarmHere() const {
    // None stands both for no record and for one that readSharedFarmText does not accept; callers
    // treat the farm as not shared in either case.
    const std::optional<std::string> text = readWholeFile(sharedFarmPath());
    return text ? readSharedFarmText(*text) : std::nullopt;
}

namespace {

// Whether `files` hold a farm to join: a compacted state that another computer left.
bool holdsSharedFarm(const std::vector<SharedFile>& files) {
    // One such file from any computer is enough: "state-7" counts, "changes-7" does not.
    return std::any_of(files.begin(), files.end(), [](const SharedFile& file) { return file.name.starts_with("state-"); });
}

}  // namespace

// What the folder holds of other computers, or why it is no folder to share through.
platform::Result<std::vector<SharedFile>> FarmStore::sharingFolderFiles(const SharedFarm& sharing) {
    // The path is kept in the record and used in later runs, where a relative one could lead
    // elsewhere because the working folder may differ.
    if (!sharing.folder.is_absolute() || !isComputerId(sharing.computer))
        return Failure{"Not a folder and computer to share with."};
    std::error_code error;
    if (!std::filesystem::is_directory(sharing.folder, error))
        return Failure{"\"" + sharing.folder.string() + "\" is not a folder."};
    platform::Result<std::vector<SharedFile>> files;
    queue_.sync([&] { files = listOtherComputersFiles(sharing.folder, sharing.computer); });
    return files;
}

std::optional<Failure> FarmStore::shareFarm(const SharedFarm& sharing) {
    if (auto refusal = refusalWithoutLock()) return refusal;
    auto files = sharingFolderFiles(sharing);
    if (auto* failure = std::get_if<Failure>(&files)) return std::move(*failure);
    // Starting to share needs a folder without other computers' files; a folder that has them is
    // for joinFarm. This computer's own files are not in the listing and do not stand in the way.
    if (!std::get<std::vector<SharedFile>>(files).empty()) return Failure{kFolderHoldsAFarm};
    std::optional<Failure> failure;
    // The record is what makes the farm shared: the other sharing methods look for it. It is
    // written last, after the checks have passed.
    queue_.sync([&] { failure = writeFileDurably(sharedFarmPath(), sharedFarmText(sharing), 0600); });
    return failure;
}

std::optional<Failure> FarmStore::joinFarm(const SharedFarm& sharing) {
    if (auto refusal = refusalWithoutLock()) return refusal;
    auto files = sharingFolderFiles(sharing);
    if (auto* failure = std::get_if<Failure>(&files)) return std::move(*failure);
    if (!holdsSharedFarm(std::get<std::vector<SharedFile>>(files))) return Failure{kFolderHoldsNoFarm};
    // The snapshot comes before the record, so when it fails the farm here is still unshared and
    // unchanged.
    if (auto failure = snapshot(kBeforeJoiningReason))
        return Failure{"The farm here could not be kept in a safety snapshot, so nothing was joined: " + failure->reason};
    std::optional<Failure> failure;
    queue_.sync([&] { failure = writeFileDurably(sharedFarmPath(), sharedFarmText(sharing), 0600); });
    return failure;
}

// Takes away the record and leaves the files in the shared folder where they are. A farm that was
// not shared gives success, as removing a missing file is no error.
std::optional<Failure> FarmStore::stopSharing() {
    if (auto refusal = refusalWithoutLock()) return refusal;
    std::optional<Failure> failure;
    queue_.sync([&] {
        std::error_code error;
        std::filesystem::remove(sharedFarmPath(), error);
        if (error) failure = Failure{"The farm could not stop being shared: " + error.message(), error};
    });
    return failure;
}

void FarmStore::writeSharedFileInOrder(std::string name, std::vector<std::string> parts, PersistDone done) {
    queue_.async([this, name = std::move(name), parts = std::move(parts), done = std::move(done)] {
        // Read when the job runs and not when it is queued, so a stopSharing that ran in between
        // is respected.
        const std::optional<SharedFarm> sharing = sharedFarmHere();
        std::optional<Failure> failure = refusalWithoutLock();
        if (!failure && !sharing) failure = Failure{kNotShared};
        if (!failure) {
            // The views point into `parts`, which the job owns until after the write.
            const std::vector<std::string_view> views(parts.begin(), parts.end());
            failure = writeOwnSharedFile(sharing->folder, sharing->computer, name, views);
        }
        if (done) done(std::move(failure));
    });
}

platform::Result<std::vector<SharedFile>> FarmStore::otherComputersFiles() {
    const std::optional<SharedFarm> sharing = sharedFarm();
    if (!sharing) return Failure{kNotShared};
    platform::Result<std::vector<SharedFile>> files;
    queue_.sync([&] { files = listOtherComputersFiles(sharing->folder, sharing->computer); });
    return files;
}

platform::Result<std::string> FarmStore::readOtherComputersFile(std::string_view computer, std::string_view name) {
    const std::optional<SharedFarm> sharing = sharedFarm();
    if (!sharing) return Failure{kNotShared};
    // This method is for what others wrote; this computer's own files are read by
    // readOwnSharedFile.
    if (computer == sharing->computer) return Failure{"That is this computer's own file."};
    platform::Result<std::string> read;
    queue_.sync([&] { read = readSharedFile(sharing->folder, computer, name); });
    return read;
}

platform::Result<std::vector<SharedFile>> FarmStore::ownSharedFiles() {
    const std::optional<SharedFarm> sharing = sharedFarm();
    if (!sharing) return Failure{kNotShared};
    platform::Result<std::vector<SharedFile>> files;
    queue_.sync([&] { files = listOwnFiles(sharing->folder, sharing->computer); });
    return files;
}

// The computer comes from the record, so a caller can choose a file name but not another
// computer's folder.
platform::Result<std::string> FarmStore::readOwnSharedFile(std::string_view name) {
    const std::optional<SharedFarm> sharing = sharedFarm();
    if (!sharing) return Failure{kNotShared};
    platform::Result<std::string> read;
    queue_.sync([&] { read = readSharedFile(sharing->folder, sharing->computer, name); });
    return read;
}

std::optional<Failure> FarmStore::removeOwnSharedFile(std::string_view name) {
    if (auto refusal = refusalWithoutLock()) return refusal;
    const std::optional<SharedFarm> sharing = sharedFarm();
    if (!sharing) return Failure{kNotShared};
    std::optional<Failure> failure;
    // The orvane:: prefix is needed: inside the class the plain name finds this method and hides
    // the free function.
    queue_.sync([&] { failure = orvane::removeOwnSharedFile(sharing->folder, sharing->computer, name); });
    return failure;
}

std::optional<Failure> FarmStore::putSharedPhotos(const std::vector<std::string>& ids) {
    if (auto refusal = refusalWithoutLock()) return refusal;
    const std::optional<SharedFarm> sharing = sharedFarm();
    if (!sharing) return Failure{kNotShared};
    std::optional<Failure> failure;
    queue_.sync([&] {
        for (const std::string& id : ids) {
            for (const PhotoSize size : {PhotoSize::Full, PhotoSize::Thumbnail}) {
                const std::optional<std::filesystem::path> path = photoPath(id, size);
                // The job returns nothing, so the cast to void lets one statement set the failure
                // and leave both loops.
                if (!path) return void(failure = Failure{"\"" + id + "\" is not a photo id."});
                const std::string name = photoFileName(id, size);
                // Goes by the name alone, without comparing bytes. After a failure part way, a
                // repeated call passes over the files already put there.
                if (existsAt(sharing->folder / sharing->computer / name)) continue;
                const std::optional<std::string> bytes = readWholeFile(*path);
                if (!bytes) return void(failure = Failure{"The photo \"" + id + "\" is not in the data folder."});
                // Assigns and tests at once: a failure ends the job, and files written before it
                // stay in the shared folder.
                if ((failure = writeOwnSharedFile(sharing->folder, sharing->computer, name, *bytes))) return;
            }
        }
    });
    return failure;
}

namespace {

// A JPEG begins with the bytes FF D8. The casts matter where char is signed: there FF reads as -1
// and would never equal 0xFF. Anything under four bytes is refused.
bool isJpeg(const std::string& bytes) {
    return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

// A photo's file from another computer that has it whole, or none.
std::optional<std::string> photoFileFrom(const std::filesystem::path& folder, const std::vector<SharedFile>& files,
                                         const std::string& name) {
    // Several computers may have the same photo. A copy that cannot be read or is no JPEG is
    // passed over, and the next computer's is tried.
    for (const SharedFile& file : files) {
        if (file.name != name) continue;
        auto read = readSharedFile(folder, file.computer, name, kSharedPhotoLimit);
        if (auto* bytes = std::get_if<std::string>(&read); bytes && isJpeg(*bytes)) return std::move(*bytes);
    }
    return std::nullopt;
}

}  // namespace

// Answers the ids that are still missing. When the farm is not shared or the lock is not held, all
// ids come back, even those whose photo is here.
std::vector<std::string> FarmStore::takeSharedPhotos(const std::vector<std::string>& ids) {
    const std::optional<SharedFarm> sharing = sharedFarm();
    if (!sharing || refusalWithoutLock()) return ids;
    std::vector<std::string> missing;
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> found;
    queue_.sync([&] {
        auto listed = listOtherComputersFiles(sharing->folder, sharing->computer);
        // Null when the listing failed. Photos already here are still passed over, and the others
        // are reported missing.
        const auto* files = std::get_if<std::vector<SharedFile>>(&listed);
        for (const std::string& id : ids) {
            const std::optional<std::filesystem::path> path = photoPath(id, PhotoSize::Full);
            // The full picture alone decides whether a photo is here. An invalid id has no path,
            // so it gets no bytes below and ends among the missing.
            if (path && existsAt(*path)) continue;
            auto fileOf = [&](PhotoSize size) -> std::optional<std::string> {
                if (!path || !files) return std::nullopt;
                return photoFileFrom(sharing->folder, *files, photoFileName(id, size));
            };
            std::optional<std::string> full = fileOf(PhotoSize::Full);
            // The thumbnail is not read when the full picture was not found, since writePhoto
            // needs both.
            std::optional<std::string> thumb = full ? fileOf(PhotoSize::Thumbnail) : std::nullopt;
            if (full && thumb) found.push_back({id, {std::move(*full), std::move(*thumb)}});
            else missing.push_back(id);
        }
    });
    // Outside the job above because writePhoto waits for its own turn on the queue. The pictures
    // found are held in memory until then.
    for (auto& [id, photo] : found) {
        // A failed write puts the id at the end, so the order given is not kept: for A, B and C,
        // with B not found and A failing to write, the answer is B, A.
        if (writePhoto(id, photo.first, photo.second)) missing.push_back(id);
    }
    return missing;
}

}  // namespace orvane
