// Property: whatever body the page posts, the dispatcher answers exactly once, with a value or an
// error text and never both; a value is a dictionary of texts, integers and booleans; the error
// is the one the protocol names for that body; "save" hands the reply on and sends none itself;
// "print" replies before its print task runs, and the task runs once; and a "persist" that does
// not carry a text document, or names a save whose parts are not all there, leaves the document
// on disk as it was; drafts, photos, snapshot listings and staged back-up photos answer a value,
// a refusal with its reason; "shareFarm" and "joinFarm" hand the reply on like "save"; "stopSharing"
// of a farm not shared is done; a shared file written in parts answers as a document part does;
// "sharedRemove" without a name is a bad message, with one, on a farm not shared, a refusal; the
// shared photos' actions take a list of ids, and a farm not shared takes none in.
// Input: a JSON text (anything else is posted as a text body).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/farm_store.h"
#include "store/whole_file.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_main_queue.h"
#include "tests/support/fake_workspace.h"
#include "tests/support/temporary_folder.h"
#include "web/bridge_dispatcher.h"

namespace {

namespace fs = std::filesystem;
namespace test_support = orvane::test_support;
using nlohmann::json;

// In memory when the system offers it: every accepted "persist" flushes to the disk.
fs::path scratchParent() {
    std::error_code error;
    return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

test_support::FakeDirectories directoriesIn(const fs::path& folder) {
    test_support::FakeDirectories directories;
    directories.supportDirectories = {folder / "share"};
    directories.home = folder / "home";
    return directories;
}

struct Reply {
    std::optional<json> value;
    std::optional<std::string> error;
};

struct Harness {
    test_support::TemporaryFolder root{scratchParent()};
    test_support::FakeDirectories directories = directoriesIn(root.path());
    test_support::FakeClock clock{1'900'000'000.0};
    test_support::FakeWorkspace workspace;
    orvane::FarmStore store{directories, clock, workspace};
    test_support::FakeMainQueue mainQueue;
    std::vector<json> savedMessages;
    int printTasksRun = 0;
    // The folder choosers of "shareFarm" and "joinFarm" stand apart from the dispatcher: they are
    // handed the message and the reply, as "save" is.
    orvane::BridgeDispatcher::SaveHandler keep = [this](const json& message, orvane::platform::ScriptMessageReply) {
        savedMessages.push_back(message);
    };
    orvane::BridgeDispatcher dispatcher{
        store, mainQueue, keep,
        [this](const std::optional<std::string>&, const std::string&, orvane::platform::Orientation) {
            ++printTasksRun;
        },
        {},
        {keep, keep}};
};

void require(bool condition) {
    if (!condition) std::abort();
}

bool isListOfTexts(const json& value) {
    if (!value.is_array()) return false;
    for (const json& item : value) {
        if (!item.is_string()) return false;
    }
    return true;
}

// A draft asked for when none is kept answers null in its place, and the snapshot listing answers
// its names as a list of texts: the two fields that are neither text, integer nor boolean.
bool isReplyValue(const json& value) {
    if (!value.is_object()) return false;
    for (const auto& entry : value.items()) {
        const json& field = entry.value();
        if (field.is_null() && entry.key() == "draft") continue;
        if ((entry.key() == "names" || entry.key() == "missing") && isListOfTexts(field)) continue;
        if (!field.is_string() && !field.is_number_integer() && !field.is_boolean()) return false;
    }
    return true;
}

const std::string* textAt(const json& body, const char* key) {
    if (!body.is_object() || !body.contains(key) || !body.at(key).is_string()) return nullptr;
    return &body.at(key).get_ref<const std::string&>();
}

void checkPersist(Harness& harness, const json& body, const Reply& reply, const std::optional<std::string>& before) {
    const std::optional<std::string> after = orvane::readWholeFile(harness.store.documentPath());
    if (textAt(body, "saveId")) {
        // The parts of earlier inputs make the document; a save that is refused changes nothing.
        if (reply.error) return require(reply.error == "Bad message" && after == before);
        if (reply.value->at("ok") == false) require(reply.value->at("error").is_string() && after == before);
        return;
    }
    require(reply.value && !reply.error);
    const std::string* content = textAt(body, "content");
    if (!content) {
        require(*reply.value == json({{"ok", false}, {"error", orvane::BridgeDispatcher::kNoDocumentToPersist}}));
        require(after == before);
    } else if (reply.value->at("ok") == true) {
        require(after == *content);
    } else {
        require(reply.value->at("error").is_string());
        require(after == before);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string input(reinterpret_cast<const char*>(data), size);
    json body = json::parse(input, nullptr, false);
    if (body.is_discarded()) body = input;

    const std::string* action = textAt(body, "action");
    const bool isPersist = action && *action == "persist";
    const std::optional<std::string> before =
        isPersist ? orvane::readWholeFile(harness.store.documentPath()) : std::optional<std::string>();
    const size_t savesBefore = harness.savedMessages.size();
    const int printsBefore = harness.printTasksRun;
    harness.workspace = {};

    std::vector<Reply> replies;
    harness.dispatcher.dispatch(body, [&replies](orvane::platform::ScriptMessageAnswer answer) {
        if (auto* failure = std::get_if<orvane::platform::Failure>(&answer)) {
            replies.push_back({std::nullopt, std::move(failure->reason)});
        } else {
            replies.push_back({std::move(std::get<json>(answer)), std::nullopt});
        }
    });
    require(harness.printTasksRun == printsBefore);
    harness.mainQueue.runPending();
    // A save is answered from the store's writer once it is on disk, through the main queue.
    harness.store.waitForPendingWrites();
    harness.mainQueue.runPending();

    if (action && (*action == "save" || *action == "shareFarm" || *action == "joinFarm")) {
        require(replies.empty());
        require(harness.savedMessages.size() == savesBefore + 1 && harness.savedMessages.back() == body);
        harness.savedMessages.clear();
        return 0;
    }
    require(replies.size() == 1);
    const Reply& reply = replies.front();
    require(reply.value.has_value() != reply.error.has_value());
    if (reply.value) require(isReplyValue(*reply.value));

    const int printsRun = harness.printTasksRun - printsBefore;
    require(printsRun == (action && *action == "print" ? 1 : 0));
    if (!action) {
        require(reply.error == "Bad message");
    } else if (isPersist) {
        checkPersist(harness, body, reply, before);
    } else if (*action == "ping") {
        require(reply.value && reply.value->size() == 3 && reply.value->at("version").is_number_integer() &&
                reply.value->at("version") == 2 && reply.value->at("shell") == "mac-native");
    } else if (*action == "snapshot" || *action == "print" || *action == "reveal" || *action == "stopSharing") {
        require(reply.value == json({{"ok", true}}));
    } else if (*action == "persistPart" || *action == "sharedWritePart") {
        // Kept for its save, or refused with the reason: a part is never answered both ways.
        if (reply.value) require(*reply.value == json({{"ok", true}}));
    } else if ((*action == "openSnapshot" || *action == "sharedRemove") && reply.error) {
        require(reply.error == "Bad message" && !textAt(body, "name"));
    } else if ((*action == "sharedPhotosOut" || *action == "sharedPhotosIn") && reply.error) {
        const json ids = body.contains("ids") ? body.at("ids") : json();
        const bool listed = ids.is_array() && ids.size() <= orvane::BridgeDispatcher::kMaxPhotoIds &&
                            std::all_of(ids.begin(), ids.end(), [](const json& id) { return id.is_string(); });
        require(reply.error == "Bad message" && !listed);
    } else if (*action == "sharedPhotosIn") {
        // Not shared: every photo asked for is still missing.
        require(reply.value && reply.value->at("missing").is_array() && body.at("ids").is_array() &&
                reply.value->at("missing").size() == body.at("ids").size());
    } else if (*action == "sharedRead" && reply.error) {
        const bool own = body.is_object() && body.contains("own") && body.at("own") == true;
        require(reply.error == "Bad message" && !(textAt(body, "name") && (own || textAt(body, "computer"))));
    } else if (*action == "sharedWrite" && reply.error) {
        const bool inParts = body.contains("parts") && body.at("parts").is_number_integer() &&
                             (body.at("parts").is_number_unsigned() || body.at("parts").get<std::int64_t>() >= 0);
        const bool whole = textAt(body, "name") && (textAt(body, "saveId") ? inParts : textAt(body, "content") != nullptr);
        require(reply.error == "Bad message" && !whole);
    } else if (*action == "sharedFarm" || *action == "sharedFiles" || *action == "sharedWrite" || *action == "sharedRead" ||
               *action == "sharedRemove" || *action == "sharedPhotosOut") {
        // The fuzzed farm is not shared: nothing is written anywhere, and every answer says so.
        require(reply.value && reply.value->at("ok").is_boolean());
        if (*action == "sharedFarm") require(reply.value->at("shared") == false);
        else require(reply.value->at("ok") == false && reply.value->at("error").is_string());
    } else if (*action == "photo" || *action == "tidyPhotos" || *action == "draft" || *action == "snapshots" ||
               *action == "openSnapshot" || *action == "keepBackupPhotos" || *action == "dropBackupPhotos") {
        // Stored or refused, always as a value: a photo or draft that is not one is no error of the bridge.
        require(reply.value && reply.value->at("ok").is_boolean());
        if (reply.value->at("ok") == false) require(reply.value->at("error").is_string());
    } else {
        require(reply.error == "Unknown action: " + *action);
    }
    return 0;
}
