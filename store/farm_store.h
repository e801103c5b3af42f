#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/directories.h"
#include "platform/failure.h"
#include "platform/workspace.h"
#include "store/folder_lock.h"
#include "store/photo_files.h"
#include "store/photo_tidy.h"
#include "store/serial_queue.h"
#include "store/shared_farm_settings.h"
#include "store/shared_folder.h"

namespace orvane {

// A back-up file opened for a restore: its document's text and how many photo files wait in the
// staging folder for keepStagedPhotos, or why it was refused.
struct BackupOpening {
    std::string document;
    std::size_t stagedPhotos = 0;
    std::optional<platform::Failure> failure;
};

// The farm data store: the data folder, durable saving of the farm document with a rotated
// previous copy, and safety snapshots. The document is opaque text; the store never parses it.
//
// All file work runs one piece at a time, in call order, on the store's serial queue, its one
// writer thread. A save handed over with persistInOrder returns at once and answers when its text
// is on disk; every other call waits for the disk, after every save handed over before it. None
// may be called from a task of that queue.
class FarmStore {
public:
    // Finds, migrates and creates the data folder on the calling thread, then takes the folder's
    // lock; only a store that holds it writes anything. The services must outlive the store.
    FarmStore(const platform::Directories& directories, const platform::Clock& clock, platform::Workspace& workspace);
    // Writes every save handed over first, while the folder and its lock are still the store's.
    ~FarmStore();
    FarmStore(const FarmStore&) = delete;
    FarmStore& operator=(const FarmStore&) = delete;

    // Must be called once before the first shared(); main() hands the platform's services here.
    static void provideSharedEnvironment(const platform::Directories& directories, const platform::Clock& clock,
                                         platform::Workspace& workspace);
    // The app's one store, made on first use (safely against concurrent first use) and never
    // destroyed. Calling it before provideSharedEnvironment() is a programming error and aborts.
    static FarmStore& shared();

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path documentPath() const;
    std::filesystem::path previousCopyPath() const;
    std::filesystem::path snapshotFolder() const;
    std::filesystem::path formDraftPath() const;
    std::filesystem::path photoFolder() const;
    // Where a photo's file lies; none for an id that is not a valid photo id.
    std::optional<std::filesystem::path> photoPath(std::string_view id, PhotoSize size) const;

    // Whether this store is the data folder's one writer: another process may hold it.
    const FolderLock& lock() const { return lock_; }

    // Saves the farm document; returns why it could not, or nothing when it is on disk.
    // An empty text is refused: it would wipe the farm's records at the next start.
    [[nodiscard]] std::optional<platform::Failure> persist(const std::string& text);
    // What persist answers, given to `done` on the store's thread once the text is on disk or the
    // write has failed.
    using PersistDone = std::function<void(std::optional<platform::Failure> failure)>;
    // Saves like persist, on the store's thread: returns at once, so that the caller does not wait
    // for the disk. Later calls of any kind run after this save.
    void persistInOrder(std::string text, PersistDone done);
    // The same with the document given in parts, which the store's thread joins: a large document
    // is then never copied whole on the caller's thread.
    void persistInOrder(std::vector<std::string> parts, PersistDone done);
    // Returns when every save handed over before has been written (or has failed).
    void waitForPendingWrites();
    // How many times the document has been written in this run, counted once every save handed
    // over before is done: when it changes, so has the file.
    std::uint64_t documentsWritten();
    // Copies the document on disk into the snapshot folder under a dated name with the reason,
    // then cuts the folder down to the newest snapshots. Every call writes a file of its own (a
    // name already taken gets "~02", "~03"...). Returns why when no new snapshot was written;
    // without a document there is nothing to keep.
    [[nodiscard]] std::optional<platform::Failure> snapshot(const std::string& reason);
    // The snapshots' names, newest first; none when the snapshot folder cannot be read.
    [[nodiscard]] std::optional<std::vector<std::string>> snapshotNames();
    // The text of the snapshot called `name`, which must be one of snapshotNames(): a name, never a
    // path. Returns the text, or why it could not be read.
    [[nodiscard]] platform::Result<std::string> readSnapshot(const std::string& name);
    // Writes a photo's full picture and thumbnail as files of their own, durably, and reads them
    // back before it answers. A photo file is never rewritten: writing a photo again with the
    // same bytes finds it done, with other bytes fails. Returns why it could not.
    [[nodiscard]] std::optional<platform::Failure> writePhoto(std::string_view id, std::string_view full,
                                                              std::string_view thumbnail);
    // Writes one file of a photo, as writePhoto does both (a back-up being restored brings them
    // one at a time). Returns why it could not.
    [[nodiscard]] std::optional<platform::Failure> writePhotoPart(const PhotoFileName& part, std::string_view bytes);
    // Writes a back-up of the document on disk and the photos it names to `target`, after every
    // save asked for before. Returns why it could not.
    [[nodiscard]] std::optional<platform::Failure> backUpTo(const std::filesystem::path& target);
    using BackupOpened = std::function<void(BackupOpening opening)>;
    // Opens the back-up at `source` on the store's thread and gives the result to `done` there:
    // a zip is read whole and checked before anything is written (its layout, every photo a JPEG
    // named by the document, the sizes within bounds and the free space), then its photos are
    // staged in the data folder; an older one-JSON back-up is read as it is. A staging left by an
    // earlier opening goes first.
    void openBackupInOrder(std::filesystem::path source, BackupOpened done);
    // Moves the staged photos into the photo folder, once the farmer has confirmed the restore. A
    // photo already there stays, and must hold the same bytes. Returns why it could not.
    [[nodiscard]] std::optional<platform::Failure> keepStagedPhotos();
    // Removes the staged photos of a restore that was refused or cancelled.
    void discardStagedPhotos();
    std::filesystem::path restoreStagingFolder() const;
    // Removes the photo files that neither the document, its previous copy nor any snapshot
    // names, so that a restored snapshot always finds its photos. Photos written in this run
    // stay too: the save that will name them may still be on its way.
    [[nodiscard]] PhotoTidyResult tidyPhotos();
    // Keeps the open form's draft (opaque text) in a file of its own, readable by the user alone;
    // an empty text removes it. Like persistInOrder, it returns at once and gives `done` why it
    // could not, or nothing, on the store's thread once done.
    void persistFormDraftInOrder(std::string text, PersistDone done);
    // The draft kept, or none when there is none (or it cannot be read).
    [[nodiscard]] std::optional<std::string> formDraft();
    // Shows the document in the file browser, or the data folder while there is no document.
    void reveal();

    // This computer's part in a shared farm (store/shared_folder.h), none while it is not shared.
    [[nodiscard]] std::optional<SharedFarm> sharedFarm();
    // Shares the farm through `sharing.folder` (which must be a folder) under `sharing.computer`.
    // Returns why it could not.
    // A folder that already holds another computer's farm is refused: two farms would mix.
    [[nodiscard]] std::optional<platform::Failure> shareFarm(const SharedFarm& sharing);
    // Joins the farm another computer shares in `sharing.folder`: the folder must hold one (a
    // compacted state of another computer), and the farm here is kept in a snapshot first, so
    // that the shared farm replacing it loses nothing. Returns why it could not.
    [[nodiscard]] std::optional<platform::Failure> joinFarm(const SharedFarm& sharing);
    // Ends the sharing here (the page's way back from a join it could not finish): the farm is
    // then as one never shared. Returns why it could not.
    [[nodiscard]] std::optional<platform::Failure> stopSharing();
    // Writes this computer's file `name`, its text given as parts, into the shared folder on the
    // writer thread, after every save handed over before. Like persistInOrder, it returns at once
    // and gives `done` why it could not (also while the farm is not shared), or nothing.
    void writeSharedFileInOrder(std::string name, std::vector<std::string> parts, PersistDone done);
    // The other computers' files in the shared folder.
    [[nodiscard]] platform::Result<std::vector<SharedFile>> otherComputersFiles();
    // The text of another computer's file, bounded (kSharedFileLimit).
    [[nodiscard]] platform::Result<std::string> readOtherComputersFile(std::string_view computer,
                                                                                      std::string_view name);
    // This computer's own files in the shared folder, and one's text: what the page carries on
    // from when it starts again.
    [[nodiscard]] platform::Result<std::vector<SharedFile>> ownSharedFiles();
    [[nodiscard]] platform::Result<std::string> readOwnSharedFile(std::string_view name);
    // Puts the photos `ids` (both files each) into this computer's sub-folder of the shared folder,
    // for the other computers; one already there is left. Returns why it could not.
    [[nodiscard]] std::optional<platform::Failure> putSharedPhotos(const std::vector<std::string>& ids);
    // Takes the photos `ids` that the photo folder lacks from another computer's sub-folder, each
    // JPEG checked and bounded (kSharedPhotoLimit), written as writePhoto writes. Answers the ids
    // still missing (not there yet, or refused).
    [[nodiscard]] std::vector<std::string> takeSharedPhotos(const std::vector<std::string>& ids);
    // Removes one of this computer's files from the shared folder. Returns why it could not.
    [[nodiscard]] std::optional<platform::Failure> removeOwnSharedFile(std::string_view name);
    std::filesystem::path sharedFarmPath() const;
    static constexpr const char* kFolderHoldsAFarm =
        "This folder already holds a shared farm: to keep that farm here, choose \u201cJoin a shared farm\u201d.";
    static constexpr const char* kFolderHoldsNoFarm =
        "This folder holds no shared farm: choose the folder in which the other computer shares its farm.";
    static constexpr const char* kBeforeJoiningReason = "before joining a shared farm";

    // When the previous copy was last rotated (the distant past until the first rotation).
    double lastRotation();
    const std::string& queueLabel() const { return queue_.label(); }

    // The first day of year 1, 00:00 UTC, in seconds since 1970: earlier than any clock reading,
    // so that the first save rotates.
    static constexpr double kNeverRotated = -62135596800.0;
    static constexpr double kRotationInterval = 600.0;

private:
    void rotatePreviousCopyIfDue();
    [[nodiscard]] std::optional<platform::Failure> writeDocument(const std::string& text);
    [[nodiscard]] std::optional<platform::Failure> writeDocumentParts(std::span<const std::string> parts);
    [[nodiscard]] std::optional<platform::Failure> writeFormDraft(const std::string& text);
    [[nodiscard]] std::optional<platform::Failure> copySnapshot(const std::string& reason);
    [[nodiscard]] std::optional<platform::Failure> refusalWithoutLock() const;
    [[nodiscard]] std::optional<platform::Failure> makePhotoFolder() const;
    [[nodiscard]] std::optional<platform::Failure> writePhotoFile(std::string_view id, PhotoSize size,
                                                                  std::string_view bytes);
    [[nodiscard]] std::optional<std::vector<std::filesystem::path>> photoNamingFiles() const;
    [[nodiscard]] BackupOpening openBackupFile(const std::filesystem::path& source);
    [[nodiscard]] std::optional<platform::Failure> keepStagedPhoto(const std::filesystem::path& staged);
    [[nodiscard]] platform::Result<std::vector<SharedFile>> sharingFolderFiles(const SharedFarm& sharing);
    [[nodiscard]] std::optional<SharedFarm> sharedFarmHere() const;

    SerialQueue queue_;
    double lastRotation_ = kNeverRotated;  // touched only on queue_
    std::set<std::string> photosWrittenThisRun_;  // touched only on queue_
    std::uint64_t documentsWritten_ = 0;          // touched only on queue_
    const platform::Clock& clock_;
    platform::Workspace& workspace_;
    std::filesystem::path folder_;
    FolderLock lock_;  // taken once the folder is chosen and migrated
};

}  // namespace orvane
