// A flock's work on the real page in the real host: records for a dam chosen in the form, edits
// refused while saving is off, and fields that keep every key however fast it is typed.
#include <filesystem>
#include <string>
#include <string_view>

#include <glib.h>

#include "tests/gui/menus/x11_window.h"
#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/main_loop.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

// These tests put a small farm in the store, start the host, work the page with scripts and then
// compare what the page showed with what was stored. Each script runs with the page driver's
// helpers in front of it, and those that save wait for a flush before they return, so that the
// document read from disk afterwards is up to date. Typing at full speed goes through xdotool as
// real key events instead, and the quit test starts the host twice over the same store. The
// animals here give the records and tags that the expected values are built on.
json animal(const char* id, const char* tag, const char* name, const char* sex, const char* breed, const json& group) {
    return json{{"id", id},           {"officialTag", tag}, {"managementTag", ""},   {"electronicTag", ""},
                {"name", name},       {"species", "Sheep"}, {"breed", breed},      {"sex", sex},
                {"groupId", group},   {"status", "active"}, {"onFarm", true},      {"photoIds", json::array()}};
}

// A ewe in the ewes' mob, a Texel ram, and a group for this year's lambs.
json flock() {
    return json{{"schemaVersion", 4},
                {"farm", {{"name", "Top Ffridd"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}}},
                {"locations", json::array()},
                {"groups", {{{"id", "g_ewes"}, {"name", "Ewe mob B"}}, {{"id", "g_lambs"}, {"name", "Lambs"}}}},
                {"medicines", json::array()},
                {"animals",
                 {animal("a_ewe", "UK0 713393 00011", "Heather", "female", "Welsh Mule", "g_ewes"),
                  animal("a_ram", "UK0 713393 00012", "Taffy", "male", "Texel", nullptr)}},
                {"records", json::array()},
                {"photos", json::array()}};
}

class FlockGui : public FarmAppGui {
protected:
    FlockGui() : FarmAppGui("flock_page.js") {}

    // Types `keys` into the window as fast as xdotool can send them, into whatever has the focus.
    // Empty when the keys cannot be sent (no xdotool, or not on X11), else the X window's id.
    std::string typeFast(const std::string& keys) {
        // The window id and the program are both looked up before anything is sent, so a machine
        // that lacks either gives the empty answer and the caller can skip.
        const unsigned long xid = test_support::x11WindowOf(GTK_WINDOW(window));
        gchar* found = g_find_program_in_path("xdotool");
        const bool installed = found != nullptr;
        g_free(found);
        if (!installed || xid == 0) return "";
        std::string id = std::to_string(xid);
        auto run = [](const std::string& command) {
            gint status = -1;
            // Starting the program and its succeeding are two separate results: the first call
            // tells whether it could be run, the second turns a non-zero exit into false.
            return g_spawn_command_line_sync(command.c_str(), nullptr, nullptr, &status, nullptr) &&
                   g_spawn_check_wait_status(status, nullptr);
        };
        if (!run("xdotool windowfocus --sync " + id)) return "";
        // xdotool sets the focus at the X server, but GTK learns of it through its own main loop,
        // so the loop has to run before the window counts as active.
        runUntil([&] { return gtk_window_is_active(GTK_WINDOW(window)); });
        // GLib splits this command line by shell quoting rules without starting a shell. The
        // single quotes keep "Welsh Mule" as one argument, so the keys themselves must hold no
        // single quote. The call blocks until xdotool ends, and keys not yet handled wait for the
        // main loop to run again.
        if (!run("xdotool type --delay 0 --window " + id + " '" + keys + "'")) return "";
        return id;
    }


};

TEST_F(FlockGui, ABirthRecordedFromTheRegisterForADamChosenInTheFormAsksTheYoungsBreed) {
    storeDocument(flock().dump());
    launch();
    const auto made = drive("recordABirthForADamChosenInTheForm");
    EXPECT_EQ(made["defaultGroup"], "Lambs") << made;
    EXPECT_NE(made["refused"].get<std::string>().find("Say the young's breed: Texel (the sire's) or Welsh Mule (the dam's)"),
              std::string::npos) << made;
    EXPECT_EQ(made["refused"].get<std::string>().find("one dam at a time"), std::string::npos) << made;
    EXPECT_EQ(made["flushed"], true) << made;

    const json saved = documentOnDisk();
    ASSERT_EQ(saved["records"].size(), 1u) << saved;
    EXPECT_EQ(saved["records"][0]["type"], "birth");
    EXPECT_EQ(saved["records"][0]["animalId"], "a_ewe");
    ASSERT_EQ(saved["animals"].size(), 3u) << saved;
    const json& lamb = saved["animals"][2];
    EXPECT_EQ(lamb["damId"], "a_ewe");
    EXPECT_EQ(lamb["sireId"], "a_ram");
    EXPECT_EQ(lamb["breed"], "Texel cross");
    EXPECT_EQ(lamb["groupId"], "g_lambs");
}

// Saving goes off on a farm that is on screen when its records cannot be brought up to date
// safely; the page turns it off the way it does then, and the farmer tries to go on working.
TEST_F(FlockGui, WhileSavingIsOffThePageTakesNoEditAndSaysWhatCanBeDone) {
    storeDocument(flock().dump());
    launch();
    const auto tried = drive("tryToWorkWhileSavingIsOff");
    EXPECT_NE(tried["notice"].get<std::string>().find("could not be brought up to date"), std::string::npos) << tried;
    EXPECT_EQ(tried["actions"], (json{"Restore from a back-up…", "Open the data folder"})) << tried;
    EXPECT_EQ(tried["register"], (json{{"addAnimal", true}, {"addRecord", true}, {"filter", false}})) << tried;
    EXPECT_EQ(tried["placeButtons"], json::array()) << tried;
    EXPECT_EQ(tried["animals"], 2) << tried;
    EXPECT_EQ(documentOnDisk(), flock()) << "nothing was written";
}

// Keys typed at full speed into the fields that react to each key as it comes: each field holds
// every key once the typing has ended.
TEST_F(FlockGui, FieldsKeepEveryKeyTypedAtFullSpeed) {
    json farm = flock();
    farm["animals"].push_back(animal("a_00001", "UK0 713393 00001", "", "female", "Texel", nullptr));
    storeDocument(farm.dump());
    launch();
    const std::pair<std::string, std::string> cases[] = {
        {"Species", "Sheep"}, {"Dam", "00001"}, {"Official tag", "UK0713393000045"}, {"Breed", "Welsh Mule"}};
    for (const auto& [label, keys] : cases) {
        SCOPED_TRACE(label);
        const auto focused = drive("focusTheField", json::array({label}));
        ASSERT_EQ(focused, true);
        if (typeFast(keys).empty()) GTEST_SKIP() << "keys are sent with xdotool on X11";
        const auto typed = drive("waitForTheTypingToEnd", json::array({keys.size()}));
        EXPECT_EQ(typed["value"], keys) << typed;
        EXPECT_EQ(typed["focused"], true) << typed;
    }
}

// Notes typed into an edit form, then the app quits: the shell's flush at quit keeps them as a
// draft beside the document, and the next start offers the form back with them.
TEST_F(FlockGui, AFormOpenAtQuitIsOfferedBackWithWhatWasTypedAndCancellingClearsIt) {
    namespace fs = std::filesystem;
    storeDocument(flock().dump());
    launch();
    const auto typed = drive("typeHalfAnAnimal");
    ASSERT_EQ(typed, true) << typed;
    bool flushed = false;
    host->flush([&] { flushed = true; });
    ASSERT_TRUE(runUntil([&] { return flushed; }));
    const fs::path draft = store->formDraftPath();
    const auto kept = readWholeFile(draft);
    ASSERT_TRUE(kept) << "no draft in " << draft;
    EXPECT_NE(kept->find("Lame near hind, check Friday"), std::string::npos) << *kept;
    EXPECT_EQ(fs::status(draft).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(documentOnDisk(), flock()) << "the draft is not in the document";

    restart();
    const auto offered = drive("readTheOfferedFormThenCancelIt");
    EXPECT_EQ(offered["question"], "You were editing Heather (UK0 713393 00011) when the app closed: carry on?") << offered;
    EXPECT_EQ(offered["notes"], "Lame near hind, check Friday") << offered;
    EXPECT_FALSE(fs::exists(draft)) << "cancelled, the draft goes";
    EXPECT_EQ(documentOnDisk(), flock());
}

// Ewes added one after another: "Save and add another" keeps what they share, the farm's flock
// mark starts each tag, and the cursor waits in the tag box.
TEST_F(FlockGui, EwesAddedOneAfterAnotherKeepWhatTheyShareAndStartFromTheFlockMark) {
    json farm = flock();
    farm["farm"]["marks"] = {{"sheep", "713393"}};
    storeDocument(farm.dump());
    launch();
    const auto added = drive("addEwesOneAfterAnother");
    EXPECT_EQ(added["started"], "UK0 713393 ") << added;
    EXPECT_EQ(added["next"], (json{{"tag", "UK0 713393 "}, {"breed", "Welsh Mule"}, {"group", "g_ewes"}, {"focused", true}})) << added;
    const json animals = documentOnDisk()["animals"];
    ASSERT_EQ(animals.size(), 4u) << animals;
    for (const int i : {2, 3}) {
        EXPECT_EQ(animals[i]["species"], "Sheep");
        EXPECT_EQ(animals[i]["groupId"], "g_ewes");
    }
    EXPECT_EQ(animals[2]["officialTag"], "UK0 713393 00021");
    EXPECT_EQ(animals[3]["officialTag"], "UK0 713393 00022");
}

// A column of EIDs pasted from a reader: one ewe per tag, a repeat or a tag already on the
// register shown before anything is added.
TEST_F(FlockGui, APastedColumnOfTagsBecomesThatManyAnimalsOnceEveryTagIsFree) {
    json farm = flock();
    farm["animals"][0]["electronicTag"] = "826 012345600013";
    storeDocument(farm.dump());
    launch();
    const auto added = drive("pasteAColumnOfTags");
    ASSERT_TRUE(added["refused"].is_string()) << added;
    EXPECT_NE(added["refused"].get<std::string>().find("already the electronic tag of Heather"), std::string::npos) << added;
    EXPECT_NE(added["refused"].get<std::string>().find("twice (line 2 and line 3)"), std::string::npos) << added;
    EXPECT_EQ(added["animalsThen"], 2) << "nothing added while a tag has a problem";
    const json animals = documentOnDisk()["animals"];
    ASSERT_EQ(animals.size(), 5u) << animals;
    json tags = json::array();
    for (const int i : {2, 3, 4}) {
        tags.push_back(animals[i]["electronicTag"]);
        EXPECT_EQ(animals[i]["groupId"], "g_ewes");
        EXPECT_EQ(animals[i]["species"], "Sheep");
    }
    EXPECT_EQ(tags, (json{"826 012345600016", "826 012345600014", "826 012345600015"}));
}

// Lambs kept as a count under the flock mark: a batch made from the Batches page takes the mark,
// and its birth and its sale at a market are saved as counts with the holding and document.
TEST_F(FlockGui, ABatchOfLambsIsBornAndSoldAsACountWithTheMarketsHoldingAndDocument) {
    json farm = flock();
    farm["farm"]["marks"] = {{"sheep", "123456"}};
    storeDocument(farm.dump());
    launch();
    const auto done = drive("bearAndSellABatchOfLambs");
    EXPECT_EQ(done["mark"], "UK0 123456") << done;
    EXPECT_EQ(done["flushed"], true) << done;
    EXPECT_EQ(done["today"], "0") << "sold out" << done;
    const json saved = documentOnDisk();
    ASSERT_EQ(saved["batches"].size(), 1u) << saved;
    EXPECT_EQ(saved["batches"][0]["species"], "Sheep");
    ASSERT_EQ(saved["batchRecords"].size(), 2u) << saved;
    const json& sale = saved["batchRecords"][1];
    EXPECT_EQ(sale["batchId"], saved["batches"][0]["id"]);
    EXPECT_EQ(sale["type"], "sale");
    EXPECT_EQ(sale["count"], 120);
    EXPECT_EQ(sale["holding"], "54/321/0001");
    EXPECT_EQ(sale["documentRef"], "ARAMS 778");
    EXPECT_EQ(saved["animals"].size(), 2u) << "no animal is made for a batch";
}

}  // namespace
}  // namespace orvane::test_support
