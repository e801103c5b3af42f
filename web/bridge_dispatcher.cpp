#include "web/bridge_dispatcher.h"

#include <utility>
#include <variant>

#include "store/farm_store.h"
#include "web/base64.h"
#include "web/bridge_message.h"
#include "web/utf8.h"

namespace orvane {

BridgeDispatcher::BridgeDispatcher(FarmStore& store, platform::MainQueue& mainQueue, SaveHandler save,
                                   PrintHandler print, BackupHandlers backups, SharingHandlers sharing)
    : store_(store),
      mainQueue_(mainQueue),
      save_(std::move(save)),
      print_(std::move(print)),
      backups_(std::move(backups)),
      sharing_(std::move(sharing)) {}

BridgeDispatcher::~BridgeDispatcher() { store_.waitForPendingWrites(); }

void BridgeDispatcher::dispatch(nlohmann::json body, platform::ScriptMessageReply reply) {
    const std::string* action = bridgeTextField(body, "action");
    if (!action) return replyWithError(reply, kBadMessage);

    if (*action == "ping") return ping(reply);
    if (*action == "persist") return persist(body, reply);
    if (*action == "persistPart") return persistPart(body, reply);
    if (*action == "snapshot") return snapshot(body, reply);
    if (*action == "save") return save_(body, std::move(reply));
    if (*action == "print") return print(body, reply);
    if (*action == "reveal") return reveal(reply);
    if (*action == "draft") return formDraft(body, reply);
    if (*action == "photo") return photo(body, reply);
    if (*action == "tidyPhotos") return tidyPhotos(reply);
    if (*action == "snapshots") return snapshots(reply);
    if (*action == "keepBackupPhotos") return keepBackupPhotos(reply);
    if (*action == "dropBackupPhotos") return dropBackupPhotos(reply);
    if (*action == "openSnapshot") return openSnapshot(body, reply);
    if (*action == "sharedFarm") return sharedFarm(reply);
    if (*action == "sharedWrite") return sharedWrite(body, reply);
    if (*action == "sharedWritePart") return sharedWritePart(body, reply);
    if (*action == "stopSharing") return stopSharing(reply);
    if (*action == "sharedRemove") return sharedRemove(body, reply);
    if (*action == "sharedPhotosOut") return sharedPhotosOut(body, reply);
    if (*action == "sharedPhotosIn") return sharedPhotosIn(body, reply);
    if (*action == "sharedFiles") return sharedFiles(body, reply);
    if (*action == "sharedRead") return sharedRead(body, reply);
    if (*action == "backup" && backups_.backUp) return backups_.backUp(body, std::move(reply));
    if (*action == "openBackup" && backups_.openBackup) return backups_.openBackup(body, std::move(reply));
    if (*action == "shareFarm" && sharing_.share) return sharing_.share(body, std::move(reply));
    if (*action == "joinFarm" && sharing_.join) return sharing_.join(body, std::move(reply));
    replyWithError(reply, kUnknownActionPrefix + *action);
}

void BridgeDispatcher::ping(const platform::ScriptMessageReply& reply) {
    replyWithValue(reply, {{"version", kProtocolVersion},
                           {"dataPath", store_.documentPath().string()},
                           {"shell", kShellName}});
}

// The document comes whole in "content", or as the parts of the save that "saveId" names.
// The texts are moved out of the message, which is the dispatcher's own: a document is copied
// once by the engine's conversion and then only written.
void BridgeDispatcher::persist(nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    if (const std::string* saveId = bridgeTextField(message, "saveId")) {
        const std::optional<std::int64_t> count = bridgeCountField(message, "parts");
        if (!count) return replyWithError(reply, kBadMessage);
        auto finished = parts_.finish(*saveId, *count);
        if (auto* failure = std::get_if<platform::Failure>(&finished))
            return replyWithValue(reply, bridgeFailure(std::move(*failure)));
        return store_.persistInOrder(std::get<std::vector<std::string>>(std::move(finished)), answerOnTheMainQueue(reply));
    }
    std::optional<std::string> content = bridgeTakeText(message, "content");
    if (!content) return replyWithValue(reply, bridgeFailure(kNoDocumentToPersist));
    writeDocument(std::move(*content), reply);
}

void BridgeDispatcher::persistPart(nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const std::string* saveId = bridgeTextField(message, "saveId");
    const std::optional<std::int64_t> index = bridgeCountField(message, "index");
    std::optional<std::string> text = bridgeTakeText(message, "text");
    // A part missing here leaves its save without it: the save's "persist" then fails.
    if (!saveId || !index || !text) return replyWithError(reply, kBadMessage);
    if (auto failure = parts_.add(*saveId, *index, std::move(*text))) return replyWithError(reply, std::move(*failure));
    replyWithValue(reply, bridgeOk());
}

// The page hears back once the document is on disk; the main thread does not wait for it.
void BridgeDispatcher::writeDocument(std::string document, platform::ScriptMessageReply reply) {
    store_.persistInOrder(std::move(document), answerOnTheMainQueue(std::move(reply)));
}

// The page replaces its data only after a snapshot that is really there.
void BridgeDispatcher::snapshot(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    if (auto failure = store_.snapshot(bridgeTextField(message, "reason", kDefaultSnapshotReason)))
        return replyWithValue(reply, bridgeFailure(std::move(*failure)));
    replyWithValue(reply, bridgeOk());
}

void BridgeDispatcher::print(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    // The page hears back before any print panel can appear.
    replyWithValue(reply, bridgeOk());
    std::optional<std::string> html;
    if (const std::string* text = bridgeTextField(message, "html"); text && !text->empty()) html = *text;
    std::string title = bridgeTextField(message, "title", kDefaultPrintTitle);
    const std::string* orientation = bridgeTextField(message, "orientation");
    const auto pages = orientation && *orientation == kLandscape ? platform::Orientation::Landscape
                                                                 : platform::Orientation::Portrait;
    mainQueue_.async([print = print_, html = std::move(html), title = std::move(title), pages]() mutable {
        if (print) print(std::move(html), std::move(title), pages);
    });
}

void BridgeDispatcher::reveal(const platform::ScriptMessageReply& reply) {
    store_.reveal();
    replyWithValue(reply, bridgeOk());
}

// With "content", keeps the open form's draft ("" clears it), answering once the store's writer
// has written it; without, answers the draft kept.
void BridgeDispatcher::formDraft(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    if (!message.contains("content")) {
        const std::optional<std::string> draft = store_.formDraft();
        return replyWithValue(reply, {{"ok", true}, {"draft", draft ? nlohmann::json(*draft) : nlohmann::json()}});
    }
    const std::string* content = bridgeTextField(message, "content");
    if (!content) return replyWithValue(reply, bridgeFailure(kBadMessage));
    store_.persistFormDraftInOrder(*content, answerOnTheMainQueue(reply));
}

// What the store's thread gives a write's outcome to: the reply is moved, never copied, there,
// so that it is answered and let go (with the engine's objects it holds) on the main thread.
std::function<void(std::optional<platform::Failure>)> BridgeDispatcher::answerOnTheMainQueue(platform::ScriptMessageReply reply) {
    return [&mainQueue = mainQueue_, reply = std::move(reply)](std::optional<platform::Failure> failure) mutable {
        mainQueue.async([reply = std::move(reply), failure = std::move(failure)]() mutable {
            replyWithValue(reply, failure ? bridgeFailure(std::move(*failure)) : bridgeOk());
        });
    };
}

// One photo per message, full picture and thumbnail as base64 texts: strings travel the bridge
// fast, byte arrays do not. The reply comes when both files are on disk.
void BridgeDispatcher::photo(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const std::string id = bridgeTextField(message, "id", "");
    const std::string* jpeg = bridgeTextField(message, "jpeg");
    const std::string* thumb = bridgeTextField(message, "thumb");
    std::optional<std::string> full = jpeg ? base64DecodeStrict(*jpeg) : std::nullopt;
    std::optional<std::string> thumbnail = thumb ? base64DecodeStrict(*thumb) : std::nullopt;
    if (!full || !thumbnail) return replyWithValue(reply, bridgeFailure(kPhotoNotBase64));
    if (auto failure = store_.writePhoto(id, *full, *thumbnail))
        return replyWithValue(reply, bridgeFailure(std::move(*failure)));
    replyWithValue(reply, bridgeOk());
}

void BridgeDispatcher::tidyPhotos(const platform::ScriptMessageReply& reply) {
    PhotoTidyResult result = store_.tidyPhotos();
    if (result.failure) return replyWithValue(reply, bridgeFailure(std::move(*result.failure)));
    replyWithValue(reply, {{"ok", true}, {"removed", static_cast<std::int64_t>(result.removed)}});
}

// The names the page may pass to "openSnapshot", newest first.
void BridgeDispatcher::snapshots(const platform::ScriptMessageReply& reply) {
    auto names = store_.snapshotNames();
    if (!names) return replyWithValue(reply, bridgeFailure(kSnapshotsUnreadable));
    replyWithValue(reply, {{"ok", true}, {"names", std::move(*names)}});
}

// A snapshot's text for the page's own restore flow, answered as "openBackup" answers a back-up.
// The name must be one that "snapshots" lists: the page never names a path.
void BridgeDispatcher::openSnapshot(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const std::string* name = bridgeTextField(message, "name");
    if (!name) return replyWithError(reply, kBadMessage);
    auto read = store_.readSnapshot(*name);
    if (auto* failure = std::get_if<platform::Failure>(&read))
        return replyWithValue(reply, bridgeFailure(std::move(*failure)));
    auto& text = std::get<std::string>(read);
    // The page gets text: bytes that are not UTF-8 could not cross the bridge as a string.
    if (!isValidUtf8(text)) return replyWithValue(reply, bridgeFailure(kSnapshotNotText));
    replyWithValue(reply, {{"ok", true}, {"name", *name}, {"content", std::move(text)}});
}

// A restore the farmer confirmed takes the back-up's photos, staged when it was opened, into the
// photo folder before the page replaces its document; one refused or cancelled leaves none.
void BridgeDispatcher::keepBackupPhotos(const platform::ScriptMessageReply& reply) {
    if (auto failure = store_.keepStagedPhotos()) return replyWithValue(reply, bridgeFailure(std::move(*failure)));
    replyWithValue(reply, bridgeOk());
}

void BridgeDispatcher::dropBackupPhotos(const platform::ScriptMessageReply& reply) {
    store_.discardStagedPhotos();
    replyWithValue(reply, bridgeOk());
}

// Whether the farm is shared, and this computer's id there.
void BridgeDispatcher::sharedFarm(const platform::ScriptMessageReply& reply) {
    const std::optional<SharedFarm> sharing = store_.sharedFarm();
    if (!sharing) return replyWithValue(reply, {{"ok", true}, {"shared", false}});
    replyWithValue(reply, {{"ok", true}, {"shared", true}, {"computer", sharing->computer},
                           {"folder", sharing->folder.string()}});
}

// One of this computer's own files in the shared folder, by its name only: the page names no path.
// Its text comes whole in "content", or as the parts of the write that "saveId" names.
void BridgeDispatcher::sharedWrite(nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const std::string* name = bridgeTextField(message, "name");
    if (!name) return replyWithError(reply, kBadMessage);
    std::vector<std::string> parts;
    if (const std::string* saveId = bridgeTextField(message, "saveId")) {
        const std::optional<std::int64_t> count = bridgeCountField(message, "parts");
        if (!count) return replyWithError(reply, kBadMessage);
        auto finished = sharedParts_.finish(*saveId, *count);
        if (auto* failure = std::get_if<platform::Failure>(&finished))
            return replyWithValue(reply, bridgeFailure(std::move(*failure)));
        parts = std::get<std::vector<std::string>>(std::move(finished));
    } else if (std::optional<std::string> text = bridgeTakeText(message, "content")) {
        parts.push_back(std::move(*text));
    } else {
        return replyWithError(reply, kBadMessage);
    }
    // Written on the store's thread and answered on a later turn, as a save is: a log segment at
    // each change, or a state of many megabytes, never holds the main thread for its fsync.
    store_.writeSharedFileInOrder(*name, std::move(parts), answerOnTheMainQueue(reply));
}

void BridgeDispatcher::stopSharing(const platform::ScriptMessageReply& reply) {
    if (auto failure = store_.stopSharing()) return replyWithValue(reply, bridgeFailure(std::move(*failure)));
    replyWithValue(reply, bridgeOk());
}

// One of this computer's own files, by its name only (a compacted state a later one replaced).
void BridgeDispatcher::sharedRemove(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const std::string* name = bridgeTextField(message, "name");
    if (!name) return replyWithError(reply, kBadMessage);
    if (auto failure = store_.removeOwnSharedFile(*name)) return replyWithValue(reply, bridgeFailure(std::move(*failure)));
    replyWithValue(reply, bridgeOk());
}

namespace {

// The photo ids a message names in "ids": a list of texts, at most kMaxPhotoIds of them.
std::optional<std::vector<std::string>> photoIdsOf(const nlohmann::json& message) {
    if (!message.is_object() || !message.contains("ids") || !message.at("ids").is_array()) return std::nullopt;
    const nlohmann::json& ids = message.at("ids");
    if (ids.size() > BridgeDispatcher::kMaxPhotoIds) return std::nullopt;
    std::vector<std::string> texts;
    for (const nlohmann::json& id : ids) {
        if (!id.is_string()) return std::nullopt;
        texts.push_back(id.get<std::string>());
    }
    return texts;
}

}  // namespace

// The photos of this computer's changes, put where the other computers take them from.
void BridgeDispatcher::sharedPhotosOut(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const auto ids = photoIdsOf(message);
    if (!ids) return replyWithError(reply, kBadMessage);
    if (auto failure = store_.putSharedPhotos(*ids)) return replyWithValue(reply, bridgeFailure(std::move(*failure)));
    replyWithValue(reply, bridgeOk());
}

// The photos the other computers' changes name, taken into the photo folder; those not there yet
// are answered, for the page to ask again after a later merge.
void BridgeDispatcher::sharedPhotosIn(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const auto ids = photoIdsOf(message);
    if (!ids) return replyWithError(reply, kBadMessage);
    replyWithValue(reply, {{"ok", true}, {"missing", store_.takeSharedPhotos(*ids)}});
}

void BridgeDispatcher::sharedWritePart(nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const std::string* saveId = bridgeTextField(message, "saveId");
    const std::optional<std::int64_t> index = bridgeCountField(message, "index");
    std::optional<std::string> text = bridgeTakeText(message, "text");
    if (!saveId || !index || !text) return replyWithError(reply, kBadMessage);
    if (auto failure = sharedParts_.add(*saveId, *index, std::move(*text)))
        return replyWithError(reply, std::move(*failure));
    replyWithValue(reply, bridgeOk());
}

// The other computers' files, or with "own" this computer's.
void BridgeDispatcher::sharedFiles(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const bool own = message.is_object() && message.contains("own") && message.at("own") == true;
    auto listed = own ? store_.ownSharedFiles() : store_.otherComputersFiles();
    if (auto* failure = std::get_if<platform::Failure>(&listed))
        return replyWithValue(reply, bridgeFailure(std::move(*failure)));
    nlohmann::json files = nlohmann::json::array();
    for (const SharedFile& file : std::get<std::vector<SharedFile>>(listed)) {
        files.push_back({{"computer", file.computer}, {"name", file.name},
                         {"size", static_cast<std::int64_t>(file.size)}, {"modified", file.modifiedMilliseconds}});
    }
    replyWithValue(reply, {{"ok", true}, {"files", std::move(files)}});
}

// Another computer's file, or with "own" (and no computer) one of this computer's.
void BridgeDispatcher::sharedRead(const nlohmann::json& message, const platform::ScriptMessageReply& reply) {
    const bool own = message.is_object() && message.contains("own") && message.at("own") == true;
    const std::string* computer = bridgeTextField(message, "computer");
    const std::string* name = bridgeTextField(message, "name");
    if ((!computer && !own) || !name) return replyWithError(reply, kBadMessage);
    auto read = own ? store_.readOwnSharedFile(*name) : store_.readOtherComputersFile(*computer, *name);
    if (auto* failure = std::get_if<platform::Failure>(&read))
        return replyWithValue(reply, bridgeFailure(std::move(*failure)));
    auto& text = std::get<std::string>(read);
    if (!isValidUtf8(text)) return replyWithValue(reply, bridgeFailure(kSharedFileNotText));
    replyWithValue(reply, {{"ok", true}, {"content", std::move(text)}});
}

}  // namespace orvane
