/*
 * Drives the bridge dispatcher with JSON messages as a page would send them, and checks both the
 * replies and what lands on disk. The fixture joins a dispatcher to a store on a temporary folder;
 * a fake main queue holds deferred work until a test runs it. Most tests go through send or
 * valueOf, which wait for the store's writes and then run that queue, while tests about timing
 * call dispatch themselves and look at the state in between. Refusals come in two kinds that the
 * tests keep apart: an error reply, or a value reply with "ok" false and an error text.
 */
#include "web/bridge_dispatcher.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/farm_store.h"
#include "store/whole_file.h"
#include "tests/support/call_log.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_main_queue.h"
#include "tests/support/fake_workspace.h"
#include "tests/support/temporary_folder.h"
#include "tests/unit/bridge/bridge_test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::RecordedReplies;
using test_support::writeFile;

// The arguments of one call to the print handler. An empty html means the message had no usable
// markup: the field was missing, was not a string or was an empty string.
struct PrintCall {
    std::optional<std::string> html;
    std::string title;
    platform::Orientation pages;
};

// A dispatcher over a real store on a temporary folder, with the main queue, the desktop and
// the save and print handlers as doubles.
class BridgeDispatcherTest : public ::testing::Test {
protected:
    // Puts both the support directory and the home inside the given folder, so the paths the store
    // derives from them stay within the test's own temporary folder.
    static test_support::FakeDirectories directoriesIn(const fs::path& folder) {
        test_support::FakeDirectories directories;
        directories.supportDirectories = {folder / "share"};
        directories.home = folder / "home";
        return directories;
    }

    // The replies once the store has written what the message handed it: a save's comes on a
    // later turn of the main queue.
    RecordedReplies send(const json& body) {
        // The wait has to come before the queue is run. A save's reply is posted to the main queue
        // when its write is done, so running the queue first could find it empty and return
        // without the reply.
        RecordedReplies recorded;
        dispatcher.dispatch(body, recorded.callback());
        store.waitForPendingWrites();
        mainQueue.runPending();
        return recorded;
    }

    // The one value reply to `body`; fails the test on anything else.
    json valueOf(const json& body) {
        RecordedReplies recorded = send(body);
        EXPECT_EQ(recorded.replies.size(), 1u) << body;
        // The count check above does not stop the test, so this return keeps the next line from
        // indexing an empty vector.
        if (recorded.replies.size() != 1) return nullptr;
        EXPECT_FALSE(recorded.replies[0].error) << body;
        return recorded.replies[0].value.value_or(nullptr);
    }

    // Returns the names in whatever order the file system gives them, so a caller that cares about
    // order must sort. With the error code overload a missing snapshot folder yields an empty list
    // instead of an exception.
    std::vector<std::string> snapshotNames() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(store.snapshotFolder(), error)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Members are built in the order they are declared and destroyed in reverse. The folder must
    // precede the directories made from it, and those, the clock and the workspace must precede
    // the store. The dispatcher stands last because it takes the store and the queue, and its
    // handlers write to the log and the vectors above it.
    test_support::TemporaryFolder root;
    test_support::FakeDirectories directories = directoriesIn(root.path());
    // Tests move this clock with advance. Snapshots taken without an advance in between share one
    // time, which the listing test uses to get two names that would otherwise be the same.
    test_support::FakeClock clock{1'900'000'000.0};
    test_support::FakeWorkspace workspace;
    FarmStore store{directories, clock, workspace};
    test_support::FakeMainQueue mainQueue;
    test_support::CallLog log;
    // The save handler appends to this and to saveReplies together, so the same index in both
    // belongs to one message. Keeping the reply lets a test answer later, in the place of a real
    // save handler.
    std::vector<json> savedMessages;
    std::vector<platform::ScriptMessageReply> saveReplies;
    std::vector<PrintCall> printCalls;
    BridgeDispatcher dispatcher{store, mainQueue,
                                [this](const json& message, platform::ScriptMessageReply reply) {
                                    savedMessages.push_back(message);
                                    saveReplies.push_back(std::move(reply));
                                },
                                [this](std::optional<std::string> html, std::string title,
                                       platform::Orientation pages) {
                                    // The log entry has no arguments; it is there so that a test
                                    // can compare the order of printing with that of the reply.
                                    // The arguments go into printCalls.
                                    log.add("print");
                                    printCalls.push_back({std::move(html), std::move(title), pages});
                                }};
};

// Sends a table of messages through one dispatcher and expects exactly one reply to each. The rows
// share a store, so their order matters: the rows without usable content come before the
// successful persist, and the snapshot rows come after it, when a document exists.
TEST_F(BridgeDispatcherTest, AnswersEachMessageOnceWithItsValueOrError) {
    const json ok = {{"ok", true}};
    // The data path is taken from the store because the temporary folder differs from run to run.
    const json ping = {{"version", 2}, {"dataPath", store.documentPath().string()}, {"shell", "mac-native"}};
    const json noDocument = {{"ok", false}, {"error", BridgeDispatcher::kNoDocumentToPersist}};
    struct Case {
        const char* name;
        json body;
        std::optional<json> value;
        std::optional<std::string> error;
    };
    // An empty pair of braces in the third or fourth column is an empty optional. A body that is
    // no dictionary, or whose action is no string, is a bad message; any string that is not a
    // known action, even an empty one, is echoed back as unknown. Actions match exactly: "PING"
    // and "ping " are both refused.
    const std::vector<Case> cases = {
        {"text body", "ping", {}, "Bad message"},
        {"number body", 2, {}, "Bad message"},
        {"array body", json::array({{{"action", "ping"}}}), {}, "Bad message"},
        {"null body", nullptr, {}, "Bad message"},
        {"boolean body", true, {}, "Bad message"},
        {"empty dictionary", json::object(), {}, "Bad message"},
        {"number as action", {{"action", 1}}, {}, "Bad message"},
        {"null as action", {{"action", nullptr}}, {}, "Bad message"},
        {"array as action", {{"action", json::array({"ping"})}}, {}, "Bad message"},
        {"upper-case ping", {{"action", "PING"}}, {}, "Unknown action: PING"},
        {"empty action", {{"action", ""}}, {}, "Unknown action: "},
        {"action with a blank", {{"action", "ping "}}, {}, "Unknown action: ping "},
        {"unknown action", {{"action", "fly"}, {"content", "x"}}, {}, "Unknown action: fly"},
        {"ping", {{"action", "ping"}}, ping, {}},
        {"ping with unread fields", {{"action", "ping"}, {"version", "9"}, {"shell", 1}}, ping, {}},
        {"persist without content", {{"action", "persist"}}, noDocument, {}},
        {"persist with a number as content", {{"action", "persist"}, {"content", 12}}, noDocument, {}},
        {"persist with null content", {{"action", "persist"}, {"content", nullptr}}, noDocument, {}},
        {"persist with an object as content", {{"action", "persist"}, {"content", {{"a", 1}}}}, noDocument, {}},
        {"persist", {{"action", "persist"}, {"content", "{\"animals\":[]}"}, {"reason", 4}}, ok, {}},
        {"snapshot without reason", {{"action", "snapshot"}}, ok, {}},
        {"snapshot with a number as reason", {{"action", "snapshot"}, {"reason", 3}}, ok, {}},
        {"print", {{"action", "print"}, {"html", "<p>Herd</p>"}, {"title", "Herd"}}, ok, {}},
        {"print with unread fields", {{"action", "print"}, {"copies", 3}}, ok, {}},
        {"reveal", {{"action", "reveal"}, {"path", "/etc"}}, ok, {}},
    };
    for (const Case& c : cases) {
        RecordedReplies recorded = send(c.body);
        ASSERT_EQ(recorded.replies.size(), 1u) << c.name;
        // Both halves are compared, so a reply that carried a value along with an error would fail
        // as well.
        EXPECT_EQ(recorded.replies[0].value, c.value) << c.name;
        EXPECT_EQ(recorded.replies[0].error, c.error) << c.name;
    }
}

TEST_F(BridgeDispatcherTest, PingNamesTheDocumentBeforeItExistsWithAnIntegerVersion) {
    const json reply = valueOf({{"action", "ping"}});
    // The comparison in the table above would also accept 2.0, since the JSON library compares
    // numbers across types; this pins the integer type itself.
    ASSERT_TRUE(reply["version"].is_number_integer());
    EXPECT_EQ(reply["version"].get<int>(), 2);
    ASSERT_TRUE(reply["dataPath"].is_string());
    const fs::path dataPath = reply["dataPath"].get<std::string>();
    EXPECT_TRUE(dataPath.is_absolute());
    EXPECT_EQ(dataPath.filename(), "farm-data.json");
    EXPECT_EQ(dataPath.parent_path(), store.folder());
    // Nothing has been saved in this test, so ping must give the path without creating the file.
    EXPECT_FALSE(fs::exists(dataPath));
}

TEST_F(BridgeDispatcherTest, PersistSavesTheTextUnchangedAndRefusesAMessageWithoutOne) {
    // The letters outside ASCII and the CRLF at the end would show any re-encoding, newline
    // translation or trimming on the way to disk.
    const std::string document = "{\"herd\":\"Kühe – Färse\",\"n\":1}\r\n";
    EXPECT_EQ(valueOf({{"action", "persist"}, {"content", document}}), json({{"ok", true}}));
    EXPECT_EQ(readWholeFile(store.documentPath()), document);

    // Content that is missing, false or an array is no text. These refusals are value replies,
    // which is why valueOf can be used for them.
    for (const json& refused : {json{{"action", "persist"}}, json{{"action", "persist"}, {"content", false}},
                                json{{"action", "persist"}, {"content", json::array({"x"})}}}) {
        const json reply = valueOf(refused);
        EXPECT_EQ(reply["ok"], false) << refused;
        EXPECT_TRUE(reply["error"].is_string()) << refused;
    }
    EXPECT_EQ(readWholeFile(store.documentPath()), document);
    // One save has succeeded so far, and it had no earlier document to set aside. A previous copy
    // here could therefore only come from one of the refused messages.
    EXPECT_FALSE(fs::exists(store.previousCopyPath())) << "a refused persist must not rotate either";
}

// Calls dispatch directly because send would wait and run the queue in one go, hiding the moment
// when the file is written but the reply is still queued.
TEST_F(BridgeDispatcherTest, APersistAnswersOnALaterTurnOnceTheDocumentIsOnDisk) {
    RecordedReplies recorded;
    dispatcher.dispatch({{"action", "persist"}, {"content", "{\"v\":2}"}}, recorded.callback());
    store.waitForPendingWrites();
    EXPECT_TRUE(recorded.replies.empty()) << "the main thread did not wait for the disk";
    EXPECT_EQ(readWholeFile(store.documentPath()), "{\"v\":2}");
    // The count shows that the save queued a single task, the one that delivers the reply.
    EXPECT_EQ(mainQueue.runPending(), 1u);
    ASSERT_EQ(recorded.replies.size(), 1u);
    EXPECT_EQ(recorded.replies[0].value, json({{"ok", true}}));
}

// The index is a json value, not an int, so that the same helper can build parts with a wrong
// index such as "1", -1 or 1.5.
json part(const std::string& saveId, json index, const std::string& text) {
    return {{"action", "persistPart"}, {"saveId", saveId}, {"index", std::move(index)}, {"text", text}};
}
// Works on its own copy of the message and sets one field, replacing what was there. It turns a
// well-formed part into one with a single fault.
json with(json message, const char* key, json value) {
    message[key] = std::move(value);
    return message;
}
// The closing message of a save in parts: it carries no content, only the save's id and the number
// of parts that must have arrived.
json persistOf(const std::string& saveId, json parts) {
    return {{"action", "persist"}, {"saveId", saveId}, {"parts", std::move(parts)}};
}

TEST_F(BridgeDispatcherTest, ADocumentInPartsIsSavedWholeAndABrokenSequenceSavesNothing) {
    // Neither half is valid JSON alone, so a part has to be accepted as plain text. The second
    // half begins with a four-byte UTF-8 character, which must come through the joining unchanged.
    const std::string halves[] = {R"({"name":"Meillionen )", "\xF0\x9F\x90\x91\"}"};
    EXPECT_EQ(valueOf(part("s1", 0, "{\"abandoned\"")), json({{"ok", true}}));
    EXPECT_EQ(valueOf(part("s2", 0, halves[0])), json({{"ok", true}})) << "a new save drops the unfinished one";
    EXPECT_EQ(valueOf(part("s2", 1, halves[1])), json({{"ok", true}}));
    EXPECT_EQ(valueOf(persistOf("s2", 2)), json({{"ok", true}}));
    const std::string whole = halves[0] + halves[1];
    EXPECT_EQ(readWholeFile(store.documentPath()), whole);

    struct Case {
        const char* name;
        std::vector<json> parts;
        json persist;
    };
    // Each row breaks the sequence in its own way. In the first, part 2 follows part 0 and so is
    // out of turn; in the third, parts 0 and 1 are there but three are named. Save s2 was written
    // above, which used up its parts, so naming it again must fail. A count of 0 is refused even
    // though a part with empty text was sent.
    const std::vector<Case> broken = {
        {"a part missing", {part("s3", 0, "{"), part("s3", 2, "}")}, persistOf("s3", 3)},
        {"a part of another save", {part("s4", 0, "{"), part("s5", 1, "}")}, persistOf("s4", 2)},
        {"fewer parts than named", {part("s6", 0, "{"), part("s6", 1, "}")}, persistOf("s6", 3)},
        {"a save never started", {}, persistOf("s7", 1)},
        {"a save already written", {}, persistOf("s2", 2)},
        {"no parts at all", {part("s8", 0, "")}, persistOf("s8", 0)},
    };
    for (const Case& c : broken) {
        // Uses send instead of valueOf because some of these parts are out of turn and get an
        // error reply, which valueOf would report as a failure.
        for (const json& p : c.parts) (void)send(p);
        const json reply = valueOf(c.persist);
        EXPECT_EQ(reply["ok"], false) << c.name;
        EXPECT_TRUE(reply["error"].is_string()) << c.name;
        // After each refusal the file must still hold the document saved at the start, so a
        // half-gathered save never replaces a good one.
        EXPECT_EQ(readWholeFile(store.documentPath()), whole) << c.name;
    }
}

TEST_F(BridgeDispatcherTest, APartOfTheWrongShapeOrOutOfTurnGetsTheErrorReply) {
    (void)send(part("s1", 0, "{"));
    struct Case {
        const char* name;
        json body;
        std::string error;
    };
    // Part 0 of s1 has been sent, so index 1 is the one due next. The malformed rows use that id
    // and index where they can, which leaves the wrong shape as their one fault. The last two rows
    // are well formed but out of turn: index 3 when 1 is due, and index 1 of a save that never
    // began.
    const std::vector<Case> cases = {
        {"no save id", {{"action", "persistPart"}, {"index", 1}, {"text", "x"}}, "Bad message"},
        {"a number as save id", with(part("s1", 1, "x"), "saveId", 1), "Bad message"},
        {"no index", {{"action", "persistPart"}, {"saveId", "s1"}, {"text", "x"}}, "Bad message"},
        {"a text as index", part("s1", "1", "x"), "Bad message"},
        {"a negative index", part("s1", -1, "x"), "Bad message"},
        {"a fraction as index", part("s1", 1.5, "x"), "Bad message"},
        {"no text", {{"action", "persistPart"}, {"saveId", "s1"}, {"index", 1}}, "Bad message"},
        {"an object as text", with(part("s1", 1, "x"), "text", {{"a", 1}}), "Bad message"},
        {"out of turn", part("s1", 3, "x"), "Part 3 of the save \"s1\" came out of turn; the save was dropped."},
        {"unknown save", part("s9", 1, "x"), "Part 1 of the save \"s9\" came out of turn; the save was dropped."},
    };
    for (const Case& c : cases) {
        RecordedReplies recorded = send(c.body);
        ASSERT_EQ(recorded.replies.size(), 1u) << c.name;
        EXPECT_EQ(recorded.replies[0].value, std::nullopt) << c.name;
        EXPECT_EQ(recorded.replies[0].error, c.error) << c.name;
    }
    // A count that is a text is a fault of shape and gets the error reply, whereas a count that
    // does not match the parts gets a value with "ok" false.
    RecordedReplies noCount = send({{"action", "persist"}, {"saveId", "s1"}, {"parts", "1"}});
    ASSERT_EQ(noCount.replies.size(), 1u);
    EXPECT_EQ(noCount.replies[0].error, "Bad message");
    EXPECT_FALSE(fs::exists(store.documentPath()));
}

TEST_F(BridgeDispatcherTest, PersistThatTheStoreCannotWriteRepliesWithTheStoresText) {
    std::error_code error;
    // Takes away the folder the document belongs in, so that the write fails.
    fs::remove_all(store.folder(), error);
    ASSERT_FALSE(error);

    RecordedReplies recorded = send({{"action", "persist"}, {"content", "{}"}});
    // Asks the store directly for the same failure and uses its reason as the expected text, so
    // the test does not depend on the wording.
    const std::optional<platform::Failure> storeText = store.persist("{}");
    ASSERT_TRUE(storeText);
    ASSERT_EQ(recorded.replies.size(), 1u);
    EXPECT_FALSE(recorded.replies[0].error) << "a failed save is a value, not an error reply";
    EXPECT_EQ(recorded.replies[0].value, json({{"ok", false}, {"error", storeText->reason}}));
}

// The clock moves between the snapshots so that their names differ in time and sort in the order
// they were taken: default, "before import", default. A reason that is not a string, here true,
// falls back to the default instead of being refused.
TEST_F(BridgeDispatcherTest, SnapshotTakesItsReasonOrTheDefault) {
    writeFile(store.documentPath(), "{\"n\":1}");
    valueOf({{"action", "snapshot"}});
    clock.advance(1);
    valueOf({{"action", "snapshot"}, {"reason", "before import"}});
    clock.advance(1);
    valueOf({{"action", "snapshot"}, {"reason", true}});

    std::vector<std::string> names = snapshotNames();
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_TRUE(names[0].ends_with(" snapshot.json")) << names[0];
    EXPECT_TRUE(names[1].ends_with(" before import.json")) << names[1];
    EXPECT_TRUE(names[2].ends_with(" snapshot.json")) << names[2];
    for (const std::string& name : names) EXPECT_EQ(readWholeFile(store.snapshotFolder() / name), "{\"n\":1}");
}

// What the page may restore when a screen cannot be drawn: a snapshot that "snapshots" listed,
// by its name, never a file elsewhere.
TEST_F(BridgeDispatcherTest, SnapshotsAreListedNewestFirstAndOpenedOnlyByAListedName) {
    // The extra parentheses are needed: the preprocessor splits macro arguments at commas inside
    // braces, but not at those inside parentheses.
    EXPECT_EQ(valueOf({{"action", "snapshots"}}), (json{{"ok", true}, {"names", json::array()}}));
    ASSERT_EQ(store.persist(R"({"v":1})"), std::nullopt);
    ASSERT_EQ(store.snapshot("older"), std::nullopt);
    clock.advance(5);
    ASSERT_EQ(store.persist(R"({"v":2})"), std::nullopt);
    ASSERT_EQ(store.snapshot("newer"), std::nullopt);
    // Same reason and same time as the snapshot before it, so the store must find another name; it
    // adds "~02" and does not overwrite the first.
    ASSERT_EQ(store.snapshot("newer"), std::nullopt);
    // Four entries that the listing must leave out: a hidden file, a file that is not JSON, a
    // folder with a .json name, and a link with a .json name that leads to the document.
    writeFile(store.snapshotFolder() / ".DS_Store", "");
    writeFile(store.snapshotFolder() / "notes.txt", "mine");
    fs::create_directories(store.snapshotFolder() / "kept by hand.json");
    fs::create_symlink(store.documentPath(), store.snapshotFolder() / "9999 link.json");

    const json listed = valueOf({{"action", "snapshots"}});
    ASSERT_EQ(listed.value("ok", false), true) << listed;
    const std::vector<std::string> names = listed["names"];
    ASSERT_EQ(names.size(), 3u) << listed;
    // The second "newer" counts as the later of the two although both have the same time, so it is
    // listed first.
    EXPECT_NE(names[0].find("newer~02.json"), std::string::npos) << listed;
    EXPECT_NE(names[1].find("newer.json"), std::string::npos) << listed;
    EXPECT_NE(names[2].find("older.json"), std::string::npos) << listed;

    EXPECT_EQ(valueOf({{"action", "openSnapshot"}, {"name", names[2]}}),
              (json{{"ok", true}, {"name", names[2]}, {"content", R"({"v":1})"}}));
    // The names tried are a relative path out of the folder, an absolute path, a real file in the
    // folder that is not listed, the link, and an empty name.
    for (const std::string& name : {std::string("../farm-data.json"), store.documentPath().string(),
                                    std::string("notes.txt"), std::string("9999 link.json"), std::string("")}) {
        const json refused = valueOf({{"action", "openSnapshot"}, {"name", name}});
        // The default is the opposite of what is expected, so a reply without "ok" fails the check
        // instead of passing it.
        EXPECT_EQ(refused.value("ok", true), false) << name;
        EXPECT_FALSE(refused.contains("content")) << name;
    }
    RecordedReplies unnamed = send({{"action", "openSnapshot"}, {"name", 3}});
    ASSERT_EQ(unnamed.replies.size(), 1u);
    EXPECT_EQ(unnamed.replies[0].error, BridgeDispatcher::kBadMessage);
}

// A farm not shared has no new file and answers so; once shared, the page writes this computer's
// files by name and reads the others' through the listing, never by a path.
TEST_F(BridgeDispatcherTest, ASharedFarmsFilesAreWrittenByNameAndTheOthersReadAsText) {
    EXPECT_EQ(valueOf({{"action", "sharedFarm"}}), (json{{"ok", true}, {"shared", false}}));
    EXPECT_EQ(valueOf({{"action", "sharedWrite"}, {"name", "computer.json"}, {"content", "{}"}}).value("ok", true),
              false);
    EXPECT_FALSE(fs::exists(store.sharedFarmPath()));

    // A second temporary folder, apart from the store's own, stands for the one the computers
    // share. Each computer has a sub-folder there named by its id.
    test_support::TemporaryFolder shared;
    ASSERT_EQ(store.shareFarm({shared.path(), "c_office000001"}), std::nullopt);
    EXPECT_EQ(valueOf({{"action", "sharedFarm"}}), (json{{"ok", true}, {"shared", true},
                                                          {"computer", "c_office000001"},
                                                          {"folder", shared.path().string()}}));
    EXPECT_EQ(valueOf({{"action", "sharedWrite"}, {"name", "changes-00000001.jsonl"}, {"content", "{\"n\":1}\n"}}),
              (json{{"ok", true}}));
    EXPECT_EQ(readWholeFile(shared.path() / "c_office000001" / "changes-00000001.jsonl"), "{\"n\":1}\n");
    const json outside = valueOf({{"action", "sharedWrite"}, {"name", "../farm-data.json"}, {"content", "x"}});
    EXPECT_EQ(outside.value("ok", true), false) << outside;

    writeFile(shared.path() / "c_kitchen00001" / "changes-00000001.jsonl", "kitchen\n");
    // These two bytes never occur in UTF-8. The file is still listed, but reading it must give a
    // refusal because its bytes cannot go into a JSON string.
    writeFile(shared.path() / "c_kitchen00001" / "state-00000001.json", "\xff\xfe");
    writeFile(shared.path() / "c_kitchen00001" / ".syncthing.changes-00000002.jsonl.tmp", "half");
    const json listed = valueOf({{"action", "sharedFiles"}});
    // Of the three kitchen files the hidden temporary one is left out, and so is this computer's
    // own file, which leaves two.
    ASSERT_EQ(listed["files"].size(), 2u) << listed;
    EXPECT_EQ(listed["files"][0]["name"], "changes-00000001.jsonl");
    // The size is in bytes: "kitchen" and its newline make 8.
    EXPECT_EQ(listed["files"][0]["size"], 8);
    EXPECT_EQ(valueOf({{"action", "sharedRead"}, {"computer", "c_kitchen00001"}, {"name", "changes-00000001.jsonl"}}),
              (json{{"ok", true}, {"content", "kitchen\n"}}));
    EXPECT_EQ(valueOf({{"action", "sharedRead"}, {"computer", "c_kitchen00001"}, {"name", "state-00000001.json"}}),
              (json{{"ok", false}, {"error", BridgeDispatcher::kSharedFileNotText}}));
    EXPECT_EQ(valueOf({{"action", "sharedRead"}, {"computer", "c_office000001"}, {"name", "changes-00000001.jsonl"}})
                  .value("ok", true),
              false)
        << "a computer's own files are not read back as another's";
    // With "own" true no computer is named; the file comes from this computer's sub-folder.
    EXPECT_EQ(valueOf({{"action", "sharedRead"}, {"own", true}, {"name", "changes-00000001.jsonl"}}),
              (json{{"ok", true}, {"content", "{\"n\":1}\n"}}))
        << "but they are as its own, for the page to carry on from";
    const json own = valueOf({{"action", "sharedFiles"}, {"own", true}});
    ASSERT_EQ(own["files"].size(), 1u) << own;
    EXPECT_EQ(own["files"][0]["computer"], "c_office000001");
    RecordedReplies unnamed = send({{"action", "sharedRead"}, {"computer", "c_kitchen00001"}});
    ASSERT_EQ(unnamed.replies.size(), 1u);
    EXPECT_EQ(unnamed.replies[0].error, BridgeDispatcher::kBadMessage);
}

// A large file (a compacted state) comes in parts, gathered apart from a document's save that
// goes on meanwhile; a write missing a part writes nothing.
TEST_F(BridgeDispatcherTest, ASharedFileInPartsIsWrittenWholeBesideADocumentsSave) {
    test_support::TemporaryFolder shared;
    ASSERT_EQ(store.shareFarm({shared.path(), "c_office000001"}), std::nullopt);
    const fs::path state = shared.path() / "c_office000001" / "state-00000001.json";
    EXPECT_EQ(valueOf({{"action", "sharedWritePart"}, {"saveId", "s1"}, {"index", 0}, {"text", "{\"a\":"}}),
              (json{{"ok", true}}));
    // This part arrives between the two parts of the shared file. If both kinds were gathered in
    // one place, starting d1 would drop s1, and part 1 of s1 would then be out of turn. Save d1 is
    // never finished.
    EXPECT_EQ(valueOf({{"action", "persistPart"}, {"saveId", "d1"}, {"index", 0}, {"text", "{}"}}), (json{{"ok", true}}));
    EXPECT_EQ(valueOf({{"action", "sharedWritePart"}, {"saveId", "s1"}, {"index", 1}, {"text", "1}"}}),
              (json{{"ok", true}}));
    EXPECT_EQ(valueOf({{"action", "sharedWrite"}, {"name", "state-00000001.json"}, {"saveId", "s1"}, {"parts", 2}}),
              (json{{"ok", true}}));
    EXPECT_EQ(readWholeFile(state), "{\"a\":1}");

    EXPECT_EQ(valueOf({{"action", "sharedWritePart"}, {"saveId", "s2"}, {"index", 0}, {"text", "{}"}}),
              (json{{"ok", true}}));
    // One part has come but two are named, so the write is refused and the state written before
    // must stay as it was.
    EXPECT_EQ(valueOf({{"action", "sharedWrite"}, {"name", "state-00000001.json"}, {"saveId", "s2"}, {"parts", 2}})
                  .value("ok", true),
              false);
    EXPECT_EQ(readWholeFile(state), "{\"a\":1}");
    // A save id without a number of parts is a malformed message, not a failed write, and gets the
    // error reply.
    RecordedReplies noParts = send({{"action", "sharedWrite"}, {"name", "state-00000001.json"}, {"saveId", "s3"}});
    ASSERT_EQ(noParts.replies.size(), 1u);
    EXPECT_EQ(noParts.replies[0].error, BridgeDispatcher::kBadMessage);

    // A state a later one replaced is removed by name, and only one of this computer's own.
    writeFile(shared.path() / "c_kitchen00001" / "state-00000001.json", "theirs");
    EXPECT_EQ(valueOf({{"action", "sharedRemove"}, {"name", "state-00000001.json"}}), (json{{"ok", true}}));
    EXPECT_FALSE(fs::exists(state));
    // The kitchen has a file of the same name, which must survive: a removal by name applies to
    // this computer's sub-folder alone.
    EXPECT_TRUE(fs::exists(shared.path() / "c_kitchen00001" / "state-00000001.json"));
    EXPECT_EQ(valueOf({{"action", "sharedRemove"}, {"name", "state-00000001.json"}}), (json{{"ok", true}}))
        << "a file already gone is no failure";
    EXPECT_EQ(valueOf({{"action", "sharedRemove"}, {"name", "../c_kitchen00001/state-00000001.json"}}).value("ok", true),
              false);
}

// A photo of a change goes into this computer's sub-folder; another computer's, named by a merge,
// comes into the photo folder when it is there whole and a JPEG, and is answered missing else.
TEST_F(BridgeDispatcherTest, PhotosGoOutToTheFolderAndComeInFromTheOthers) {
    test_support::TemporaryFolder shared;
    ASSERT_EQ(store.shareFarm({shared.path(), "c_office000001"}), std::nullopt);
    const std::string jpeg = "\xFF\xD8\xFF\xE0 office picture";
    // Puts a full picture and a thumbnail into the store's own photo folder. The different endings
    // show below that the two files are not swapped on their way out.
    ASSERT_EQ(store.writePhoto("p_office1", jpeg, jpeg + " thumb"), std::nullopt);
    EXPECT_EQ(valueOf({{"action", "sharedPhotosOut"}, {"ids", {"p_office1"}}}), (json{{"ok", true}}));
    EXPECT_EQ(readWholeFile(shared.path() / "c_office000001" / "p_office1.jpg"), jpeg);
    EXPECT_EQ(readWholeFile(shared.path() / "c_office000001" / "p_office1.thumb.jpg"), jpeg + " thumb");
    EXPECT_EQ(valueOf({{"action", "sharedPhotosOut"}, {"ids", {"p_notthere"}}}).value("ok", true), false);

    const fs::path kitchen = shared.path() / "c_kitchen00001";
    writeFile(kitchen / "p_kitchen1.jpg", "\xFF\xD8\xFF kitchen");
    writeFile(kitchen / "p_kitchen1.thumb.jpg", "\xFF\xD8\xFF kitchen thumb");
    writeFile(kitchen / "p_text.jpg", "not a picture");
    writeFile(kitchen / "p_text.thumb.jpg", "not a picture");
    writeFile(kitchen / "p_half.jpg", "\xFF\xD8\xFF no thumbnail yet");
    // The kitchen has p_kitchen1 whole. Both files of p_text lack the opening bytes of a JPEG, and
    // p_half has no thumbnail, so those two are answered missing, in the order asked. The kitchen
    // has no p_office1, but this computer already does, so it is not missing.
    const json taken = valueOf({{"action", "sharedPhotosIn"}, {"ids", {"p_kitchen1", "p_text", "p_half", "p_office1"}}});
    EXPECT_EQ(taken, (json{{"ok", true}, {"missing", {"p_text", "p_half"}}}));
    EXPECT_EQ(readWholeFile(*store.photoPath("p_kitchen1", PhotoSize::Full)), "\xFF\xD8\xFF kitchen");
    EXPECT_FALSE(fs::exists(*store.photoPath("p_text", PhotoSize::Full)));
    // The ids must be an array; a single id as plain text is refused as malformed.
    RecordedReplies bad = send({{"action", "sharedPhotosIn"}, {"ids", "p_kitchen1"}});
    ASSERT_EQ(bad.replies.size(), 1u);
    EXPECT_EQ(bad.replies[0].error, BridgeDispatcher::kBadMessage);
}

TEST_F(BridgeDispatcherTest, SaveHandsTheWholeMessageAndTheReplyOver) {
    const json message = {{"action", "save"}, {"filename", "herd.csv"}, {"content", "a,b"}, {"extra", {1, 2}}};
    RecordedReplies recorded = send(message);
    EXPECT_TRUE(recorded.replies.empty()) << "the save handler owns the reply";
    ASSERT_EQ(savedMessages.size(), 1u);
    EXPECT_EQ(savedMessages[0], message);

    // Plays the part of the save handler finishing later. What it passes to the reply must reach
    // the page unchanged, here a cancelled save.
    saveReplies[0](json{{"cancelled", true}});
    ASSERT_EQ(recorded.replies.size(), 1u);
    EXPECT_EQ(recorded.replies[0].value, json({{"cancelled", true}}));
}

TEST_F(BridgeDispatcherTest, PrintRepliesBeforeAnyPrintWorkThenPrintsOnALaterTurn) {
    using platform::Orientation;
    struct Case {
        json body;
        std::optional<std::string> html;
        std::string title;
        Orientation pages = Orientation::Portrait;
    };
    // A missing title or one that is no string gives the default title. Only the exact text
    // "landscape" turns the pages; "Landscape" and true both leave them upright.
    const std::vector<Case> cases = {
        {{{"action", "print"}, {"html", "<h1>Herd</h1>"}, {"title", "Herd list"}}, "<h1>Herd</h1>", "Herd list"},
        {{{"action", "print"}, {"html", "<h1>Herd</h1>"}}, "<h1>Herd</h1>", "Ploverly"},
        {{{"action", "print"}, {"html", "<p>x</p>"}, {"title", 7}}, "<p>x</p>", "Ploverly"},
        {{{"action", "print"}, {"html", ""}, {"title", "Herd"}}, std::nullopt, "Herd"},
        {{{"action", "print"}, {"html", 5}}, std::nullopt, "Ploverly"},
        {{{"action", "print"}}, std::nullopt, "Ploverly"},
        {{{"action", "print"}, {"html", "<p>x</p>"}, {"orientation", "landscape"}}, "<p>x</p>", "Ploverly",
         Orientation::Landscape},
        {{{"action", "print"}, {"html", "<p>x</p>"}, {"orientation", "Landscape"}}, "<p>x</p>", "Ploverly"},
        {{{"action", "print"}, {"html", "<p>x</p>"}, {"orientation", true}}, "<p>x</p>", "Ploverly"},
    };
    for (const Case& c : cases) {
        printCalls.clear();
        log.clear();
        // A callback of its own replaces RecordedReplies so that the reply goes into the same log
        // as the print call and their order can be compared. An error answer would be logged as
        // null and fail the comparison.
        dispatcher.dispatch(c.body, [&](const platform::ScriptMessageAnswer& answer) {
            const auto* value = std::get_if<json>(&answer);
            log.add("reply " + (value ? *value : json(nullptr)).dump());
        });
        EXPECT_TRUE(printCalls.empty()) << "printing waits for a later turn of the main queue";
        EXPECT_EQ(mainQueue.runPending(), 1u);
        ASSERT_EQ(printCalls.size(), 1u) << c.body;
        EXPECT_EQ(printCalls[0].html, c.html) << c.body;
        EXPECT_EQ(printCalls[0].title, c.title) << c.body;
        EXPECT_EQ(printCalls[0].pages, c.pages) << c.body;
        EXPECT_EQ(log.calls, (std::vector<std::string>{"reply {\"ok\":true}", "print"})) << c.body;
    }
}

// Reveals twice, before and after the document exists. The first must open the data folder and the
// second must show the file; one entry in each list proves that neither call did both.
TEST_F(BridgeDispatcherTest, RevealShowsTheDocumentOrTheDataFolder) {
    valueOf({{"action", "reveal"}});
    writeFile(store.documentPath(), "{}");
    valueOf({{"action", "reveal"}});

    ASSERT_EQ(workspace.openedFolders, std::vector<fs::path>{store.folder()});
    ASSERT_EQ(workspace.shownFiles, std::vector<std::vector<fs::path>>{{store.documentPath()}});
}

// A form's draft lives in a file of its own, for the user alone, and never touches the document.
TEST_F(BridgeDispatcherTest, ADraftIsKeptApartFromTheDocumentAnsweredBackAndCleared) {
    ASSERT_EQ(valueOf({{"action", "persist"}, {"content", "{\"farm\":1}"}}), json({{"ok", true}}));
    // A draft message without content is a question. With no draft kept, the answer is null and
    // still a success.
    EXPECT_EQ(valueOf({{"action", "draft"}}), json({{"ok", true}, {"draft", nullptr}}));

    const std::string draft = R"({"label":"L8A","values":[{"name":"notes","value":"lame near hind"}]})";
    EXPECT_EQ(valueOf({{"action", "draft"}, {"content", draft}}), json({{"ok", true}}));
    EXPECT_EQ(readWholeFile(store.formDraftPath()), draft);
    EXPECT_EQ(store.formDraftPath().parent_path(), store.documentPath().parent_path());
    // The mask keeps just the nine read, write and execute bits, so other mode bits cannot disturb
    // the comparison. Owner read and write are the ones that must be set, which is 0600.
    EXPECT_EQ(fs::status(store.formDraftPath()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(valueOf({{"action", "draft"}}), json({{"ok", true}, {"draft", draft}}));
    EXPECT_EQ(readWholeFile(store.documentPath()), "{\"farm\":1}");
    EXPECT_FALSE(fs::exists(store.snapshotFolder() / fs::path(store.formDraftPath()).filename()));

    // Content that is present but no text is refused; it is not taken for the question that a
    // message without content asks, and the kept draft stays.
    EXPECT_EQ(valueOf({{"action", "draft"}, {"content", 7}})["ok"], false) << "not a text";
    EXPECT_EQ(readWholeFile(store.formDraftPath()), draft);
    // An empty text clears the draft by removing its file; no empty file is left.
    EXPECT_EQ(valueOf({{"action", "draft"}, {"content", ""}}), json({{"ok", true}}));
    EXPECT_FALSE(fs::exists(store.formDraftPath()));
    EXPECT_EQ(valueOf({{"action", "draft"}, {"content", ""}}), json({{"ok", true}})) << "clearing no draft is fine";
}

// A draft is written by the store's writer, as a save is: the main thread does not wait for it.
TEST_F(BridgeDispatcherTest, ADraftAnswersOnALaterTurnOnceItIsOnDisk) {
    RecordedReplies recorded;
    const std::string draft = R"({"label":"L8A"})";
    // Dispatches directly, because send would already have run the queue before the test could see
    // that no reply had come yet.
    dispatcher.dispatch({{"action", "draft"}, {"content", draft}}, recorded.callback());
    store.waitForPendingWrites();
    EXPECT_TRUE(recorded.replies.empty()) << "the main thread did not wait for the disk";
    EXPECT_EQ(readWholeFile(store.formDraftPath()), draft);
    EXPECT_EQ(mainQueue.runPending(), 1u);
    ASSERT_EQ(recorded.replies.size(), 1u);
    EXPECT_EQ(recorded.replies[0].value, json({{"ok", true}}));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A photo arrives as base64 texts and is on disk, byte for byte, when the reply comes; one that
// is not base64 or has no valid id is refused with a value reply and leaves nothing behind.
TEST_F(BridgeDispatcherTest, PhotoWritesBothFilesBeforeItRepliesAndRefusesWhatItCannotStore) {
    // Base64 packs three bytes into four characters, less one for each "=". So "/9j/4A==" gives 6
    // - 2 = 4 bytes and "/9g=" gives 3 - 1 = 2, the lengths checked below.
    const json stored = valueOf({{"action", "photo"}, {"id", "p_cow1"}, {"jpeg", "/9j/4A=="}, {"thumb", "/9g="}});
    EXPECT_EQ(stored, (json{{"ok", true}}));
    EXPECT_EQ(readWholeFile(store.photoFolder() / "p_cow1.jpg"), std::string("\xFF\xD8\xFF\xE0", 4));
    EXPECT_EQ(readWholeFile(store.photoFolder() / "p_cow1.thumb.jpg"), std::string("\xFF\xD8", 2));

    // In order: a picture that is not base64, a message without a thumbnail, an id that would
    // climb out of the photo folder, and no id. A missing field gets a value reply here, unlike a
    // missing field in a persistPart message.
    const std::vector<json> refused = {
        {{"action", "photo"}, {"id", "p_x"}, {"jpeg", "not base64!"}, {"thumb", "/9g="}},
        {{"action", "photo"}, {"id", "p_x"}, {"jpeg", "/9j/4A=="}},
        {{"action", "photo"}, {"id", "../farm-data"}, {"jpeg", "/9j/4A=="}, {"thumb", "/9g="}},
        {{"action", "photo"}, {"jpeg", "/9j/4A=="}, {"thumb", "/9g="}},
    };
    for (const json& message : refused) {
        const json reply = valueOf(message);
        EXPECT_EQ(reply.value("ok", true), false) << message;
        EXPECT_TRUE(reply.contains("error")) << message;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(store.photoFolder())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The two files of the accepted photo must be all there is. A picture written before its
    // thumbnail was found missing would show up here as p_x.jpg.
    EXPECT_EQ(names, (std::vector<std::string>{"p_cow1.jpg", "p_cow1.thumb.jpg"}));
    // An absent file reads as nullopt, so this also shows that storing photos does not create the
    // document.
    EXPECT_EQ(readWholeFile(store.folder() / "farm-data.json"), std::nullopt);
}

// No photo has been stored, so there is nothing to remove; the reply must still carry the count,
// as 0.
TEST_F(BridgeDispatcherTest, TidyPhotosRepliesWithHowManyFilesWent) {
    EXPECT_EQ(valueOf({{"action", "tidyPhotos"}}), (json{{"ok", true}, {"removed", 0}}));
}

}  // namespace
}  // namespace orvane
