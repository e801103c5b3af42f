// The farm application itself (resources/web) in the real host on real WebKitGTK: records made
// through its screens reach the disk and come back after a restart, the menu's scripts find the
// page's elements, and a stored document that cannot be read is never written over.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <unistd.h>
#include <webkit/webkit.h>

#include "app/menu_commands.h"
#include "platform/gtk/gtk_web_view.h"
#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/shown_window.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/test_files.h"
#include "web/base64.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two animals already on the register, so that a search has something to leave out.
json storedFarm() {
    // Both animals share all but their id, tag and name, so a test tells them apart by those
    // alone. They are on the farm and active, which puts both on the register: two rows before a
    // test adds anything.
    auto animal = [](const char* id, const char* tag, const char* name) {
        return json{{"id", id},         {"officialTag", tag}, {"managementTag", ""}, {"electronicTag", ""},
                    {"name", name},     {"species", "Sheep"}, {"breed", "Lleyn"},   {"sex", "female"},
                    {"status", "active"}, {"onFarm", true},  {"photoIds", json::array()}};
    };
    // The empty lists have to be there: a document without them is refused by the page, as the "a
    // list missing" case further down shows. In the nested braces, a list of pairs that start with
    // a string becomes an object, and the two animals become an array.
    return json{{"schemaVersion", 1},
                {"farm", {{"name", "Cae Mawr"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}}},
                {"locations", json::array()},
                {"groups", json::array()},
                {"medicines", json::array()},
                {"animals", {animal("a_one", "UK 0713393 00011", "Heather"), animal("a_two", "UK 0713393 00012", "Clover")}},
                {"records", json::array()},
                {"photos", json::array()}};
}

// Used where the page stamps its own day, such as the date of a sale or the name of a back-up.
std::string todayInThePagesTerms() { return dayFromToday(0); }

class WebAppGui : public FarmAppGui {
protected:
    WebAppGui() : FarmAppGui("web_app_page.js") {}

    // Runs a script the way a menu command does, and waits until its evaluation has ended.
    void runMenuScript(const char* script) {
        // The end of the evaluation says nothing of work the script started and left to finish
        // later. A test that needs such work waits for its result, as the back-up test does with
        // the posted message.
        bool ended = false;
        host->webView().evaluateJavaScript(script, [&] { ended = true; });
        ASSERT_TRUE(runUntil([&] { return ended; }));
    }
};

TEST_F(WebAppGui, AnAnimalAndATreatmentMadeOnTheScreensAreSavedAndFoundAfterARestart) {
    storeDocument(storedFarm().dump());
    launch();
    const auto made = drive("addAnAnimalAndATreatment");
    EXPECT_EQ(made["copied"], "28") << made;
    EXPECT_EQ(made["flushed"], true) << made;
    EXPECT_EQ(made["status"], "All changes saved");
    EXPECT_NE(made["card"].get<std::string>().find("Ivomec"), std::string::npos) << made;

    const json saved = documentOnDisk();
    ASSERT_EQ(saved["animals"].size(), 3u) << saved;
    const json& bramble = saved["animals"][2];
    EXPECT_EQ(bramble["officialTag"], "UK0 713393 00045") << "kept in the written form of a sheep tag";
    EXPECT_EQ(bramble["name"], "Bramble");
    EXPECT_EQ(bramble["species"], "Sheep");
    EXPECT_EQ(bramble["sex"], "female");
    ASSERT_EQ(saved["medicines"].size(), 1u);
    ASSERT_EQ(saved["records"].size(), 1u);
    const json& treatment = saved["records"][0];
    EXPECT_EQ(treatment["type"], "treatment");
    EXPECT_EQ(treatment["animalId"], bramble["id"]);
    EXPECT_EQ(treatment["medicineId"], saved["medicines"][0]["id"]);
    EXPECT_EQ(treatment["medicine"], "Ivomec");
    EXPECT_EQ(treatment["batch"], "B-4471");
    EXPECT_EQ(treatment["givenBy"], "Ffion Lloyd");
    EXPECT_EQ(treatment["date"], "2026-03-02");
    EXPECT_EQ(treatment["periods"]["meat"], json({{"amount", 28}, {"unit", "days"}})) << treatment;
    EXPECT_EQ(treatment["periods"]["milk"], json({{"amount", 7}, {"unit", "days"}}));
    EXPECT_EQ(treatment["doseTime"], "06:00") << "the farm's first milking, with no usual time set";
    EXPECT_EQ(treatment["meatClearDate"], "2026-03-30");
    EXPECT_EQ(treatment["milkClearDate"], "2026-03-09");
    EXPECT_EQ(treatment["milkClearMilking"], "morning");
    EXPECT_EQ(saved["farm"]["name"], "Cae Mawr") << "what the page did not touch is kept";

    restart();
    const auto found = drive("findTheAnimalAndItsTreatment");
    EXPECT_NE(found["row"].get<std::string>().find("Bramble"), std::string::npos) << found;
    EXPECT_NE(found["card"].get<std::string>().find("Ivomec"), std::string::npos) << found;
    EXPECT_NE(found["card"].get<std::string>().find("meat clear from"), std::string::npos) << found;
    EXPECT_NE(found["refused"].get<std::string>().find("is already the official tag of Bramble"), std::string::npos) << found;
}

// Every load of the page in one run gets the document as it was at launch (a reload from the
// menu, or after a crash of the page's process). Saving that back would lose what was saved since.
// The parent of a process, or 0 when it is gone.
pid_t parentOf(pid_t pid) {
    // In the stat line the process name stands in parentheses and may itself hold spaces or
    // parentheses, so parsing starts after the last closing one. What follows is the state letter,
    // skipped by %*c, and then the parent's id: from "12 (a) b) S 7" the result is 7.
    const auto stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const auto afterName = stat ? stat->rfind(')') : std::string::npos;
    int parent = 0;
    // The skipped letter does not count as a conversion, so a full match returns 1. A process that
    // ended in the meantime has no readable stat and gives 0, which also ends the caller's climb.
    if (afterName == std::string::npos || std::sscanf(stat->c_str() + afterName + 1, " %*c %d", &parent) != 1) return 0;
    return static_cast<pid_t>(parent);
}

// The page's engine runs in processes of its own (behind its sandbox's launcher); any of them may
// die while the app goes on. Finds the one of this process's descendants named `name`.
pid_t descendantNamed(const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        // Only the entries whose names are all digits are processes; the rest of /proc is passed
        // over. This also makes the later std::stoi valid.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto comm = readWholeFile(entry.path() / "comm");
        // The kernel keeps at most 15 characters of a name in comm, so "WebKitNetworkProcess"
        // appears there as "WebKitNetworkPr". The comparison is by prefix because the file's text
        // ends with a line break.
        if (!comm || comm->rfind(name.substr(0, 15), 0) != 0) continue;
        // The climb goes through the parents because the engine's process may sit below a launcher
        // and not directly below the test. Reaching this process's id proves descent; process 1 or
        // a parent that is gone ends the search, so an engine that belongs to another program is
        // not picked.
        for (pid_t up = parentOf(std::stoi(pid)); up > 1; up = parentOf(up)) {
            if (up == ::getpid()) return static_cast<pid_t>(std::stoi(pid));
        }
    }
    // The caller has to check for -1 before it passes the result to kill(), where -1 means every
    // process the user may signal.
    return -1;
}

TEST_F(WebAppGui, EveryReloadShowsTheRecordsSavedSinceLaunchAndKeepsSaving) {
    storeDocument(storedFarm().dump());
    launch();
    ASSERT_EQ(drive("addAnAnimal", json::array({"UK 0713393 00045"})), true);

    struct Reload {
        std::string what;
        std::function<void()> start;
    };
    const std::vector<Reload> reloads = {
        {"the menu's reload", [&] { host->reloadAfterFlush(); }},
        {"the page's process killed", [&] {
             webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())));
         }},
        {"the network process killed, then the page's", [&] {
             const pid_t network = descendantNamed("WebKitNetworkProcess");
             ASSERT_GT(network, 0) << "no network process among the app's descendants";
             ::kill(network, SIGKILL);
             webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())));
         }},
    };
    int animals = 3;
    for (const Reload& reload : reloads) {
        SCOPED_TRACE(reload.what);
        const int before = navigations;
        reload.start();
        ASSERT_TRUE(waitForNavigations(before + 1));
        const auto shown = drive("countTheRegisterRows");
        EXPECT_EQ(shown, animals) << "the reloaded page lacks records saved before it";
        ASSERT_EQ(drive("addAnAnimal", json::array({"UK 0713393 0006" + std::to_string(animals)})), true);
        ++animals;
        EXPECT_EQ(documentOnDisk()["animals"].size(), static_cast<size_t>(animals));
    }
}

// With a plain file in the snapshot folder's place no snapshot can be taken, and a restore must
// not replace records that would then exist nowhere.
// An object where the name's text should be: every screen that shows the name would throw.
json wrongNameType() {
    json farm = storedFarm();
    farm["animals"][1]["name"] = {{"toString", "x"}};
    return farm;
}

TEST_F(WebAppGui, ABackUpWithAFieldOfTheWrongTypeIsRefusedWithItsPathAndReplacesNothing) {
    json stored = storedFarm();
    stored["schemaVersion"] = 4;  // nothing to bring forward, so nothing is written at start
    storeDocument(stored.dump());
    launch();
    const auto outcome = drive("restoreFromAFile", json::array({wrongNameType().dump(), "crafted.json"}));
    ASSERT_EQ(outcome["alerts"].size(), 1u) << outcome;
    EXPECT_NE(outcome["alerts"][0].get<std::string>().find("animals[1].name is not text"), std::string::npos) << outcome;
    EXPECT_EQ(outcome["asked"].size(), 0u) << "the farmer is not asked to replace the farm with it";
    EXPECT_EQ(outcome["rows"], 2);
    EXPECT_EQ(readWholeFile(store->documentPath()), stored.dump()) << "the stored document is untouched";
    EXPECT_TRUE(fs::is_empty(store->snapshotFolder())) << "nothing was written for it";
}

// The register is made to throw as damaged records would make it: it shows what failed and the
// snapshots to restore, the other screens still draw, and a listed snapshot brings the farm back.
TEST_F(WebAppGui, AScreenThatCannotBeDrawnOffersTheSnapshotsAndRestoresTheOneChosen) {
    json heatherOnly = storedFarm();
    heatherOnly["schemaVersion"] = 4;
    heatherOnly["animals"].erase(1);
    storeDocument(heatherOnly.dump());
    launch();
    ASSERT_EQ(store->snapshot("known good"), std::nullopt);
    const auto outcome = drive("restoreTheChosenSnapshotOverABrokenScreen");
    ASSERT_FALSE(outcome.contains("rejected")) << outcome;
    const std::string shown = outcome["shown"];
    EXPECT_NE(shown.find("Herd register could not be shown"), std::string::npos) << shown;
    EXPECT_NE(shown.find("forced failure"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Open the data folder"), std::string::npos) << shown;
    EXPECT_NE(outcome["otherScreen"].get<std::string>().find("Medicines"), std::string::npos) << outcome;
    ASSERT_EQ(outcome["names"].size(), 1u) << outcome;
    EXPECT_NE(outcome["names"][0].get<std::string>().find("known good.json"), std::string::npos) << outcome;
    EXPECT_NE(outcome["rows"][0].get<std::string>().find("Heather"), std::string::npos) << outcome;
    ASSERT_TRUE(runUntil([&] { return documentOnDisk()["animals"].size() == 1u; }));
    EXPECT_EQ(documentOnDisk()["animals"][0]["name"], "Heather");
}

// The stored document is refused at start: the recovery screen leads to the snapshots, and one
// restored brings the farm back.
TEST_F(WebAppGui, AStoredDocumentRefusedAtStartCanBeReplacedByAListedSnapshot) {
    storeDocument(wrongNameType().dump());
    launch();
    json good = storedFarm();
    good["schemaVersion"] = 4;
    writeFile(store->snapshotFolder() / "2026-01-01 09-00-00 before import-restore.json", good.dump());
    const auto outcome = drive("restoreAListedSnapshotOverARefusedDocument");
    EXPECT_NE(outcome["reason"].get<std::string>().find("animals[1].name is not text"), std::string::npos) << outcome;
    EXPECT_NE(outcome["names"].get<std::string>().find("Clover"), std::string::npos) << outcome;
    ASSERT_TRUE(runUntil([&] { return documentOnDisk()["animals"][1]["name"] == "Clover"; }));
}

TEST_F(WebAppGui, ARestoreWhoseSnapshotFailedReplacesNothingAndSaysWhy) {
    storeDocument(storedFarm().dump());
    launch();
    fs::remove_all(store->snapshotFolder());
    { std::ofstream(store->snapshotFolder()) << "not a folder"; }
    json backup = storedFarm();
    backup["animals"] = json::array();
    const auto outcome = drive("restoreFromAFile", json::array({backup.dump(), "farm back-up.json"}));
    ASSERT_EQ(outcome["alerts"].size(), 1u) << outcome;
    EXPECT_NE(outcome["alerts"][0].get<std::string>().find("nothing was replaced"), std::string::npos) << outcome;
    EXPECT_NE(outcome["alerts"][0].get<std::string>().find("Not a directory"), std::string::npos) << outcome;
    EXPECT_EQ(outcome["rows"], 2);
    EXPECT_EQ(documentOnDisk()["animals"].size(), 2u);
}

// Heather is in withdrawal (a treatment two days ago with 28 days for meat), Clover is clear.
json farmWithATreatment() {
    json farm = storedFarm();
    // The treatment is dated today, so its 28 days for meat are still running when a test sells
    // Heather on the same day. A fixed date would let the withdrawal run out as time passes.
    const std::string today = todayInThePagesTerms();
    // The outermost braces make a list and the next ones its single object; the same holds for the
    // records below.
    farm["medicines"] = {{{"id", "m_oxy"}, {"name", "Oxytet LA"}, {"meatDays", 28}, {"milkDays", 7}}};
    farm["records"] = {{{"id", "r_t1"},           {"type", "treatment"}, {"animalId", "a_one"}, {"date", today},
                        {"medicineId", "m_oxy"},  {"medicine", "Oxytet LA"}, {"meatDays", 28},  {"milkDays", 7},
                        {"deleted", false},       {"photoIds", json::array()}}};
    return farm;
}

// Gives copies of the matching records in the document's order, or an empty list. Each record in
// the document has to have an animalId and a type, because the lookup on a const value does not
// allow for a missing key. Records marked as deleted are not left out.
json recordsOf(const json& doc, const std::string& animalId, const std::string& type) {
    json found = json::array();
    for (const json& r : doc["records"]) {
        if (r["animalId"] == animalId && r["type"] == type) found.push_back(r);
    }
    return found;
}

// Choosing "Sold" on an animal goes through the sale record: its date is required and the
// withdrawal question comes in the page's own dialog, the safe answer taking Enter.
TEST_F(WebAppGui, ASaleChosenAsTheAnimalsStatusIsRecordedThroughTheSaleWithItsWithdrawalCheck) {
    storeDocument(farmWithATreatment().dump());
    launch();
    const auto asked = drive("chooseSoldAsTheStatus");
    EXPECT_NE(asked["chosen"].get<std::string>().find("Heather"), std::string::npos) << asked;
    EXPECT_NE(asked["refused"].get<std::string>().find("Give the date"), std::string::npos) << asked;
    EXPECT_EQ(asked["understood"], "1 Feb 2099") << asked;
    EXPECT_NE(asked["question"]["title"].get<std::string>().find("still in withdrawal"), std::string::npos) << asked;
    EXPECT_EQ(asked["question"]["focused"], "Go back, record nothing") << "Enter keeps the animal";
    EXPECT_EQ(asked["stillOpen"], true) << asked;
    EXPECT_EQ(asked["flushed"], true);

    const json saved = documentOnDisk();
    const json sales = recordsOf(saved, "a_one", "sale");
    ASSERT_EQ(sales.size(), 1u) << saved;
    EXPECT_EQ(sales[0]["date"], todayInThePagesTerms());
    EXPECT_EQ(sales[0]["buyer"], "Welshpool mart");
    EXPECT_EQ(saved["animals"][0]["status"], "sold");
    EXPECT_EQ(saved["animals"][0]["statusDate"], todayInThePagesTerms());
}

// A ticked animal that is sold leaves the selection; a record for an animal no longer on the
// register is made only when the farmer says so.
TEST_F(WebAppGui, AnAnimalThatLeavesTheRegisterLeavesTheSelectionAndGetsNoRecordUnasked) {
    storeDocument(farmWithATreatment().dump());
    launch();
    const auto done = drive("sellASelectedAnimal");
    EXPECT_EQ(done["selected"], "Record for 1 selected…");
    EXPECT_EQ(done["after"][0], "Add a record…") << "the sold animal left the selection: " << done;
    EXPECT_NE(done["question"].get<std::string>().find("no longer on the register"), std::string::npos) << done;
    const json saved = documentOnDisk();
    EXPECT_EQ(recordsOf(saved, "a_one", "sale").size(), 1u) << saved;
    EXPECT_EQ(recordsOf(saved, "a_one", "weight").size(), 0u) << "nothing recorded on the sold animal";
}

// Dates typed as farmers type them are read whole, in one box each, whatever fields come before;
// what cannot be read is refused with a message and nothing is saved in its place.
TEST_F(WebAppGui, DatesTypedTheFarmersWayAreSavedAndWhatIsNotADateIsRefused) {
    storeDocument(storedFarm().dump());
    launch();
    const auto typed = drive("typeDatesTheFarmersWay");
    ASSERT_EQ(typed["results"].size(), 4u) << typed;
    EXPECT_EQ(typed["results"][0], "added");
    EXPECT_EQ(typed["results"][1], "added");
    EXPECT_EQ(typed["results"][2], "added");
    EXPECT_NE(typed["results"][3].get<std::string>().find("\"31/02/2019\" is not a date"), std::string::npos) << typed;
    EXPECT_EQ(typed["dateBoxes"], 1) << "one box for the whole date";
    const json saved = documentOnDisk();
    ASSERT_EQ(saved["animals"].size(), 5u) << "the animal with the wrong date was not added";
    EXPECT_EQ(saved["animals"][2]["birthDate"], "2019-03-14");
    EXPECT_EQ(saved["animals"][3]["birthDate"], "2020-06-01");
    EXPECT_EQ(saved["animals"][3]["sex"], "male");
    EXPECT_EQ(saved["animals"][4]["birthDate"], "2019-03-14");
}

// A group weighed on a day typed the farmers' way: the weighing's date is one box like every other
// date, read in the farm's order, and a date that cannot be read keeps the weights unrecorded.
TEST_F(WebAppGui, AGroupWeighedOnADateTypedTheFarmersWayIsRecordedOnThatDay) {
    storeDocument(storedFarm().dump());
    launch();
    const auto weighed = drive("weighAGroupOnATypedDate");
    EXPECT_NE(weighed["refused"].get<std::string>().find("\"31/02/2026\" is not a date"), std::string::npos) << weighed;
    EXPECT_EQ(weighed["dateBoxes"], json::array({"text"})) << "one typed box for the whole date";
    EXPECT_EQ(weighed["recorded"], "recorded") << weighed;
    const json saved = documentOnDisk();
    const auto heather = recordsOf(saved, "a_one", "weight");
    const auto clover = recordsOf(saved, "a_two", "weight");
    ASSERT_EQ(heather.size() + clover.size(), 2u) << saved;
    for (const json& w : heather) EXPECT_EQ(w["date"], "2026-06-01") << w;
    for (const json& w : clover) EXPECT_EQ(w["date"], "2026-06-01") << w;
}

// A new farm opens on Today with its first-start questions over it, the farm name taking the keys;
// answered, the farmer is still on Today and the answers are saved.
TEST_F(WebAppGui, ANewFarmIsAskedItsDetailsOverTodayAndStaysOnToday) {
    launch();
    const auto shown = drive("readTheNewFarmsQuestion");
    EXPECT_EQ(shown["under"], "Today") << shown;
    EXPECT_EQ(shown["focused"], "name") << shown;
    EXPECT_EQ(shown["after"], "Today") << shown;
    EXPECT_EQ(shown["open"], false) << shown;
    const json saved = documentOnDisk();
    EXPECT_EQ(saved["farm"]["name"], "Cae Mawr");
    EXPECT_EQ(saved["settings"]["setupDone"], true);
}

// The farm's details are kept as they are typed: no button to forget before leaving the screen.
TEST_F(WebAppGui, FarmDetailsTypedOnTheFarmScreenAreSavedWhenTheFarmerMovesOn) {
    storeDocument(storedFarm().dump());
    launch();
    const auto shown = drive("typeTheFarmDetailsAndMoveOn");
    EXPECT_EQ(shown["name"], "Cae Mawr Uchaf");
    EXPECT_EQ(shown["flushed"], true);
    EXPECT_EQ(shown["status"], "All changes saved");
    const json saved = documentOnDisk();
    EXPECT_EQ(saved["farm"]["name"], "Cae Mawr Uchaf");
    EXPECT_EQ(saved["farm"]["holdingNumber"], "51/234/0007");
}

TEST_F(WebAppGui, TheFindAndBackUpMenuScriptsReachThePagesElements) {
    const json farm = storedFarm();
    storeDocument(farm.dump());
    launch();
    drive("selectPartOfASearchAndCatchPosts");

    runMenuScript(MenuCommands::kFindAnimalScript);
    const auto focused = drive("readTheSearchFocus");
    EXPECT_EQ(focused, (json{{"active", "global-search"}, {"start", 0}, {"end", 5}}));

    // The shell writes the back-up from disk, so the page saves first, the back-up's time included.
    runMenuScript(MenuCommands::kBackUpScript);
    const auto posted = drive("readTheBackUpPosted");
    EXPECT_EQ(posted["backup"]["filename"], "Ploverly backup " + todayInThePagesTerms() + ".zip") << posted;
    ASSERT_TRUE(posted["saved"].is_string()) << "nothing was saved before the back-up: " << posted;
    const json content = json::parse(posted["saved"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(content.is_object()) << posted;
    EXPECT_EQ(content["animals"].size(), farm["animals"].size());
    EXPECT_TRUE(content["settings"]["lastBackupAt"].is_string()) << "a back-up carries when it was made";
}

TEST_F(WebAppGui, ADocumentThatCannotBeReadIsLeftAsItIsOnDisk) {
    json newer = storedFarm();
    newer["schemaVersion"] = 99;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"not UTF-8", "{\"schemaVersion\": 1, \"farm\": {\"name\": \"Cae \xff\xfe\"}}", "not valid UTF-8"},
        {"cut short", storedFarm().dump().substr(0, 120), "not valid JSON"},
        {"not a farm", "[1, 2, 3]", "not a farm document"},
        {"a list missing", R"({"schemaVersion": 1, "farm": {}, "settings": {}})", "missing"},
        {"from a newer version", newer.dump(), "newer version"},
        {"a field of the wrong type", wrongNameType().dump(), "animals[1].name is not text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeDocument(c.bytes);
        host ? restart() : launch();
        const auto shown = drive("readTheRefusal");
        EXPECT_NE(shown["reason"].get<std::string>().find(c.reason), std::string::npos) << shown;
        EXPECT_EQ(shown["searchOff"], true);

        // The page's minute timer moves its day on at midnight, a change like any other; then
        // quitting flushes, and a message after it proves the shell has handled all before it.
        drive("moveTheDayTo", json::array({"2099-01-01"}));
        bool flushed = false;
        host->flush([&] { flushed = true; });
        ASSERT_TRUE(runUntil([&] { return flushed; }));
        const auto copy = drive("saveACopyOfTheRefusedDocument");
        EXPECT_EQ(copy["persists"], 0);
        EXPECT_EQ(copy["save"]["base64"], true);
        EXPECT_EQ(copy["save"]["content"], base64Encode(c.bytes)) << "the copy holds the stored bytes unchanged";
        EXPECT_EQ(readWholeFile(store->documentPath()), c.bytes);
        EXPECT_FALSE(fs::exists(store->previousCopyPath())) << "no save was ever made";
    }
}

// A ewe served 140 days ago (lambing due in 7 days) and a calf born 21 days ago without its
// official tag (tagging overdue since yesterday, the birth to be registered in 6 days).
TEST_F(WebAppGui, TheAppOpensOnTodayWithWhatFallsDueAndADoneItemStaysDoneAfterARestart) {
    json farm = storedFarm();
    farm["animals"].push_back({{"id", "a_calf"}, {"officialTag", ""}, {"managementTag", "C7"}, {"name", ""},
                               {"species", "Cattle"}, {"sex", "male"}, {"status", "active"}, {"onFarm", true},
                               {"origin", "born"}, {"birthDate", dayFromToday(-21)}, {"photoIds", json::array()}});
    farm["records"].push_back({{"id", "r_service"}, {"type", "breeding"}, {"animalId", "a_one"}, {"date", dayFromToday(-140)},
                               {"method", "natural"}, {"deleted", false}, {"photoIds", json::array()}});
    storeDocument(farm.dump());
    launch();
    const auto shown = drive("markTheTagLineDone");
    const json expected = {"tag:cattle:" + dayFromToday(-1) + " due-line overdue",
                           "register:cattle:" + dayFromToday(6) + " due-line coming",
                           "birth-due:" + dayFromToday(7) + " due-line coming"};
    EXPECT_EQ(shown["lines"], expected) << shown;
    EXPECT_EQ(shown["flushed"], true);
    const json states = documentOnDisk()["dueStates"];
    ASSERT_EQ(states.size(), 1u) << states;
    EXPECT_EQ(states[0]["key"], "tag:a_calf");
    EXPECT_EQ(states[0]["state"], "done");
    EXPECT_EQ(states[0]["id"].get<std::string>().rfind("d_", 0), 0u) << states;

    restart();
    const auto after = drive("readTheDueLines");
    EXPECT_EQ(after, (json{expected[1], expected[2]})) << after;
}

// Screens with a part left out (no batches in withdrawal, no gains to chart, no medicine running
// out) show nothing in its place, never the word "null".
TEST_F(WebAppGui, EveryScreenOfAFarmWithoutBatchesOrWeightsShowsNoStrayNull) {
    storeDocument(storedFarm().dump());
    launch();
    const auto shown = drive("visitEveryScreenForNull");
    EXPECT_EQ(shown, json::object()) << shown;
}

// A new name for the farm shows in the header and the title without Today being drawn again (on a
// large farm that redraw is what a farmer would feel at each keystroke's save); a new holding
// number, which decides what falls due, draws it again.
TEST_F(WebAppGui, TodayIsDrawnAgainForANewHoldingNumberButNotForANewFarmName) {
    storeDocument(storedFarm().dump());
    launch();
    const auto shown = drive("changeTheHoldingThenTheName");
    EXPECT_EQ(shown["named"]["sameToday"], true) << shown;
    EXPECT_EQ(shown["named"]["header"], "Hendre Fawr") << shown;
    EXPECT_NE(shown["named"]["title"].get<std::string>().find("Hendre Fawr"), std::string::npos) << shown;
    EXPECT_EQ(shown["flushed"], true);
    EXPECT_EQ(documentOnDisk()["farm"]["name"], "Hendre Fawr");
}

}  // namespace
}  // namespace orvane::test_support

namespace orvane::test_support {
namespace {

// A real JPEG of the given size, made by the platform's image library.
std::string jpegOf(int width, int height) {
    // Eight bits for each of three channels and no alpha, which suits JPEG. A new pixbuf's memory
    // is not cleared, so the fill is what gives the picture defined content.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    gdk_pixbuf_fill(pixbuf, 0x3a7d44ff);
    gchar* buffer = nullptr;
    gsize size = 0;
    // The first nullptr declines the error details and the second ends the list of options. On
    // failure the function returns an empty string, which the caller can test for.
    const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", nullptr, nullptr);
    g_object_unref(pixbuf);
    std::string bytes = saved ? std::string(buffer, size) : std::string();
    g_free(buffer);
    return bytes;
}

// A farm of the first schema with one photo kept inside the document, as older versions did.
json farmWithInlinePhoto(const std::string& full, const std::string& thumb) {
    // Both pictures sit in the document as base64 text, and the first animal refers to the photo
    // by its id. The ids have to agree, since the file names in the photo folder are made from
    // them.
    json farm = storedFarm();
    farm["animals"][0]["photoIds"] = {"p_calf"};
    farm["photos"] = {{{"id", "p_calf"}, {"name", "calf.jpg"}, {"mime", "image/jpeg"}, {"width", 64}, {"height", 48},
                       {"jpeg", base64Encode(full)}, {"thumb", base64Encode(thumb)}, {"addedAt", "2026-01-01T00:00:00Z"}}};
    return farm;
}

TEST_F(WebAppGui, AnOldDocumentsPhotosBecomeFilesThatThePageShowsThroughTheScheme) {
    const std::string full = jpegOf(64, 48);
    const std::string thumb = jpegOf(32, 24);
    ASSERT_FALSE(full.empty());
    const std::string old = farmWithInlinePhoto(full, thumb).dump();
    storeDocument(old);
    launch();
    ASSERT_TRUE(runUntil([&] { return documentOnDisk().value("schemaVersion", 0) == 4; }));

    const json saved = documentOnDisk();
    EXPECT_FALSE(saved["photos"][0].contains("jpeg")) << saved["photos"];
    EXPECT_FALSE(saved["photos"][0].contains("thumb"));
    EXPECT_EQ(saved["photos"][0]["size"], full.size());
    EXPECT_EQ(readWholeFile(store->photoFolder() / "p_calf.jpg"), full);
    EXPECT_EQ(readWholeFile(store->photoFolder() / "p_calf.thumb.jpg"), thumb);
    std::vector<std::string> snapshots;
    for (const auto& entry : fs::directory_iterator(store->snapshotFolder()))
        snapshots.push_back(readWholeFile(entry.path()).value_or(""));
    EXPECT_EQ(snapshots, std::vector<std::string>{old}) << "the old document is kept whole in a snapshot first";

    const auto shown = drive("readTheMovedPhotos");
    EXPECT_EQ(shown["full"], json::array({64, 48})) << shown;
    EXPECT_EQ(shown["thumb"], json::array({32, 24})) << shown;
    EXPECT_EQ(shown["unknown"], 404);
    EXPECT_EQ(shown["path"], 404);
}

// A photo folder that cannot be made (a file stands in its place) stops the move: the old
// document stays exactly as it was, and the page says why and saves nothing.
TEST_F(WebAppGui, AMoveOfPhotosThatCannotBeWrittenLeavesTheOldDocument) {
    const std::string old = farmWithInlinePhoto(jpegOf(8, 8), jpegOf(4, 4)).dump();
    storeDocument(old);
    std::ofstream(store->photoFolder(), std::ios::binary) << "in the way";
    launch();
    const auto shown = drive("readThePhotosLeftInTheDocument");
    EXPECT_NE((shown["status"].get<std::string>() + shown["title"].get<std::string>()).find("photo"), std::string::npos) << shown;
    EXPECT_EQ(readWholeFile(store->documentPath()), old);
}

GtkFileChooserDialog* shownFileChooser() { return shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG); }

// A zip back-up chosen in the real file chooser: its photo waits outside the photo folder while
// the farmer is asked, joins it when the restore is confirmed, and goes when it is not.
TEST_F(WebAppGui, AZipBackUpsPhotosJoinTheFarmOnlyWhenTheRestoreIsConfirmed) {
    json withPhoto = storedFarm();
    withPhoto["schemaVersion"] = 2;
    withPhoto["photos"] = {{{"id", "p_cow"}, {"name", "cow.jpg"}, {"mime", "image/jpeg"}, {"size", 1}}};
    withPhoto["animals"][0]["photoIds"] = {"p_cow"};
    storeDocument(withPhoto.dump());
    launch();
    const std::string picture = jpegOf(40, 30);
    ASSERT_EQ(store->writePhoto("p_cow", picture, jpegOf(8, 6)), std::nullopt);
    const fs::path zip = root.path() / "Ploverly backup.zip";
    ASSERT_EQ(store->backUpTo(zip), std::nullopt);
    fs::remove_all(store->photoFolder());  // as on another computer

    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        ASSERT_EQ(drive("registerShown"), true);
        const json started = drive("startARestoreFromTheChooser", json::array({confirmed}));
        ASSERT_EQ(started, true) << started;
        GtkFileChooserDialog* dialog = nullptr;
        ASSERT_TRUE(runUntil([&] { return (dialog = shownFileChooser()) != nullptr; }));
        GFile* file = g_file_new_for_path(zip.c_str());
        gtk_file_chooser_set_file(GTK_FILE_CHOOSER(dialog), file, nullptr);
        g_object_unref(file);
        // Accepted once it has settled on the file, as a person would see it do.
        ASSERT_TRUE(runUntil([&] {
            GFile* chosen = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
            if (chosen) g_object_unref(chosen);
            return chosen != nullptr;
        }));
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        EXPECT_EQ(drive("theRestoresEnd"), "done");
        EXPECT_FALSE(fs::exists(store->restoreStagingFolder()));
        EXPECT_EQ(fs::exists(store->photoFolder() / "p_cow.jpg"), confirmed);
    }
    EXPECT_EQ(readWholeFile(store->photoFolder() / "p_cow.jpg"), picture);
    EXPECT_EQ(readWholeFile(store->photoFolder() / "p_cow.thumb.jpg"), jpegOf(8, 6));
}

}  // namespace
}  // namespace orvane::test_support
