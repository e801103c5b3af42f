#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/main_queue.h"
#include "platform/print.h"
#include "platform/web_view.h"
#include "web/document_parts.h"

namespace orvane {

class FarmStore;

// Answers the messages that the page posts to the native bridge. Each message gets exactly one
// reply, a value or an error text; for "save" that duty passes, with the reply, to the save
// handler. Runs on the main thread. A "persist" hands its document to the store's writer thread
// and replies on a later turn, once the document is on disk; a large document comes before it in
// "persistPart" messages. Every other store action waits for the store, after those saves.
class BridgeDispatcher {
public:
    // Given the whole "save" message and the reply, which it must call exactly once.
    using SaveHandler = std::function<void(const nlohmann::json& message, platform::ScriptMessageReply reply)>;
    // Prints the HTML document under the title on pages of the orientation, or the page shown
    // when there is no HTML (none stands for a missing, non-text or empty "html"). Runs on a
    // later turn of the main queue.
    using PrintHandler =
        std::function<void(std::optional<std::string> html, std::string title, platform::Orientation orientation)>;

    static constexpr int kProtocolVersion = 2;
    // A protocol value: the page knows its shell by this name on every platform.
    static constexpr const char* kShellName = "mac-native";
    static constexpr const char* kBadMessage = "Bad message";
    static constexpr const char* kUnknownActionPrefix = "Unknown action: ";
    static constexpr const char* kDefaultSnapshotReason = "snapshot";
    static constexpr const char* kDefaultPrintTitle = "Ploverly";
    // A document of many columns asks for pages across ("orientation": "landscape"); anything
    // else is printed upright.
    static constexpr const char* kLandscape = "landscape";
    // A "persist" without a text document is refused rather than saved as an empty document,
    // which would wipe the farm's records.
    static constexpr const char* kPhotoNotBase64 =
        "The photo was not saved: its picture or thumbnail is not base64 text.";
    static constexpr const char* kNoDocumentToPersist =
        "Nothing was saved: the message has no farm document (\"content\" is missing or not a text).";

    static constexpr const char* kSnapshotsUnreadable = "The safety snapshots could not be listed.";
    static constexpr const char* kSnapshotNotText = "The safety snapshot is not a farm document (its text is not UTF-8).";
    static constexpr const char* kSharedFileNotText = "The other computer's file is not text (not UTF-8).";
    // The photos one "sharedPhotosOut" or "sharedPhotosIn" names at most: the page asks in turns.
    static constexpr std::size_t kMaxPhotoIds = 200;
    // Like the save handler, the back-up handlers ("backup", "openBackup") own their reply.
    struct BackupHandlers {
        SaveHandler backUp;
        SaveHandler openBackup;
    };

    // Sharing the farm ("shareFarm") and joining a shared one ("joinFarm") ask for a folder, so
    // they too own their reply.
    struct SharingHandlers {
        SaveHandler share;
        SaveHandler join;
    };

    // The store and the queue must outlive the dispatcher; the save handler must be set. Without
    // back-up or sharing handlers, their actions are unknown.
    BridgeDispatcher(FarmStore& store, platform::MainQueue& mainQueue, SaveHandler save, PrintHandler print,
                     BackupHandlers backups = {}, SharingHandlers sharing = {});
    // Waits for the saves handed to the store: the process may end once the dispatcher has gone.
    ~BridgeDispatcher();
    BridgeDispatcher(const BridgeDispatcher&) = delete;
    BridgeDispatcher& operator=(const BridgeDispatcher&) = delete;

    void dispatch(nlohmann::json body, platform::ScriptMessageReply reply);

private:
    void ping(const platform::ScriptMessageReply& reply);
    void persist(nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void persistPart(nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void writeDocument(std::string document, platform::ScriptMessageReply reply);
    void snapshot(const nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void print(const nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void reveal(const platform::ScriptMessageReply& reply);
    void formDraft(const nlohmann::json& message, const platform::ScriptMessageReply& reply);
    std::function<void(std::optional<platform::Failure>)> answerOnTheMainQueue(platform::ScriptMessageReply reply);
    void photo(const nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void tidyPhotos(const platform::ScriptMessageReply& reply);
    void snapshots(const platform::ScriptMessageReply& reply);
    void keepBackupPhotos(const platform::ScriptMessageReply& reply);
    void dropBackupPhotos(const platform::ScriptMessageReply& reply);
    void openSnapshot(const nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void sharedFarm(const platform::ScriptMessageReply& reply);
    void sharedWrite(nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void sharedWritePart(nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void stopSharing(const platform::ScriptMessageReply& reply);
    void sharedRemove(const nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void sharedPhotosOut(const nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void sharedPhotosIn(const nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void sharedFiles(const nlohmann::json& message, const platform::ScriptMessageReply& reply);
    void sharedRead(const nlohmann::json& message, const platform::ScriptMessageReply& reply);

    FarmStore& store_;
    platform::MainQueue& mainQueue_;
    SaveHandler save_;
    PrintHandler print_;
    BackupHandlers backups_;
    SharingHandlers sharing_;
    DocumentParts parts_;
    // A shared file written in parts gathers apart from the document's saves, which go on meanwhile.
    DocumentParts sharedParts_;
};

}  // namespace orvane
