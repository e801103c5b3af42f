// Sharing the farm from the farmer's click on the real page, through the system's folder chooser,
// to the files on disk: this computer's sub-folder of the chosen folder holds its name and the
// farm as shared, the data folder says where, and a change made next reaches this computer's log.
#include <filesystem>
#include <string>

#include <gtk/gtk.h>

#include "store/whole_file.h"
#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/test_files.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The double braces around the ewe make "animals" a list holding one object, which is why the
// tests read animals[0]. Both the farm on this computer and the one left by the other computer
// start from this document, so a test has to change a name to tell them apart.
json farmWithOneEwe() {
    return json{{"schemaVersion", 3},
                {"farm", {{"name", "Cae Mawr"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}, {"setupDone", true}}},
                {"locations", json::array()},
                {"groups", json::array()},
                {"medicines", json::array()},
                {"animals", {{{"id", "a_one"}, {"officialTag", "UK0 713393 00011"}, {"managementTag", ""},
                              {"electronicTag", ""}, {"name", "Heather"}, {"species", "Sheep"}, {"sex", "female"},
                              {"status", "active"}, {"onFarm", true}, {"photoIds", json::array()}}}},
                {"records", json::array()},
                {"photos", json::array()}};
}

// Returns null when no folder chooser is visible, so the same call serves to wait for the dialog
// to open and to wait for it to close. The pointer is borrowed: the caller must not unref it or
// use it once the window is gone.
GtkFileChooserDialog* shownChooser() {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint index = 0; index < g_list_model_get_n_items(toplevels); ++index) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, index));
        g_object_unref(window);  // the list keeps it
        // A dialog that is hidden but not yet destroyed can still be among the toplevels, so
        // visibility is tested as well as type.
        if (GTK_IS_FILE_CHOOSER_DIALOG(window) && gtk_widget_get_visible(window))
            return GTK_FILE_CHOOSER_DIALOG(window);
    }
    return nullptr;
}

// GoogleTest builds a new fixture for each test, so no test sees the folder or the farm another
// one left.
class SharingGui : public FarmAppGui {
protected:
    SharingGui() : FarmAppGui("sharing_page.js") {}

    // The farmer picks `folder` in the folder chooser, as a person would, and accepts it.
    bool chooseFolder(const fs::path& folder) {
        // Filled in by the waiting lambda below, whose last poll leaves the dialog it found here.
        GtkFileChooserDialog* dialog = nullptr;
        if (!runUntil([&] { return (dialog = shownChooser()) != nullptr; }, 20)) return false;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns bool.
        EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
        GFile* file = g_file_new_for_path(folder.c_str());
        gtk_file_chooser_set_current_folder(chooser, file, nullptr);
        g_object_unref(file);
        // Accepted once it has settled on the folder, as a person would see it do.
        const bool settled = runUntil([&] {
            // Both the file and its path are handed over to the caller, so each poll releases
            // them. The path is null for a file with no local path, and must be tested before an
            // fs::path is made from it.
            GFile* chosen = gtk_file_chooser_get_file(chooser);
            char* path = chosen ? g_file_get_path(chosen) : nullptr;
            const bool same = path && fs::path(path) == folder;
            g_free(path);
            if (chosen) g_object_unref(chosen);
            return same;
        });
        // A folder that never settled fails the test, but the dialog is still answered so that it
        // does not stay open.
        EXPECT_TRUE(settled);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        return runUntil([] { return shownChooser() == nullptr; });
    }

    TemporaryFolder usbStick;
};

// The document is stored before launch because the page gets it as it was at launch. The page's
// request must return while the chooser is still open, since this same thread then answers the
// dialog.
TEST_F(SharingGui, ShareFromTheFarmScreenWritesThisComputersFilesIntoTheFolderChosen) {
    storeDocument(farmWithOneEwe().dump());
    launch();
    drive("askToShareFromTheFarmScreen");
    ASSERT_TRUE(chooseFolder(usbStick.path()));
    const json shown = drive("readTheSharedState");
    const std::string node = shown.value("node", "");
    // With an empty name the path below would be the chosen folder itself, not a sub-folder of it.
    ASSERT_FALSE(node.empty()) << shown;
    EXPECT_EQ(shown["state"], "No other computer has joined yet.") << shown;

    const fs::path own = usbStick.path() / node;
    const json computer = json::parse(readWholeFile(own / "computer.json").value_or("null"), nullptr, false);
    EXPECT_EQ(computer.value("name", ""), "Office") << computer;
    // A missing file is parsed as null and broken text gives a discarded value, neither of which
    // throws; the object check then stops the test before anything is indexed.
    const json state = json::parse(readWholeFile(own / "state-00000000.json").value_or("null"), nullptr, false);
    ASSERT_TRUE(state.is_object());
    // The state must still say "Heather" while the log below holds "Heather Bach": the rename came
    // after sharing, so it belongs to the log alone.
    EXPECT_EQ(state["base"]["animals"][0]["name"], "Heather") << "the farm as it was shared";
    const std::string log = readWholeFile(own / "changes-00000001.jsonl").value_or("");
    EXPECT_NE(log.find("\"n\":1"), std::string::npos) << log;
    EXPECT_NE(log.find("Heather Bach"), std::string::npos) << log;
    ASSERT_TRUE(store->sharedFarm());
    EXPECT_EQ(store->sharedFarm()->folder, usbStick.path());
    EXPECT_EQ(store->sharedFarm()->computer, node);
}

// Another computer's farm in the folder: its compacted state as shared, with nothing since.
void leaveKitchensFarm(const fs::path& stick) {
    // The ewe keeps the id a_one, the same as in the farm here, so only the names "Bramble" and
    // "Heather" show which farm a result came from.
    json farm = farmWithOneEwe();
    farm["farm"]["name"] = "Kitchen's farm";
    farm["animals"][0]["name"] = "Bramble";
    const json state = {{"base", farm},        {"seen", json::object()}, {"latest", ""},
                        {"added", json::array()}, {"fallbacks", json::array()}, {"writes", json::array()}};
    writeFile(stick / "c_kitchen00001" / "state-00000000.json", state.dump());
    writeFile(stick / "c_kitchen00001" / "computer.json", R"({"v":1,"name":"Kitchen laptop","taken":{}})");
}

TEST_F(SharingGui, JoiningKeepsTheFarmHereInASnapshotAndTakesTheSharedFarm) {
    storeDocument(farmWithOneEwe().dump());
    leaveKitchensFarm(usbStick.path());
    launch();
    drive("askToJoinASharedFarm");
    ASSERT_TRUE(chooseFolder(usbStick.path()));
    const json shown = drive("readTheJoinedFarm");
    ASSERT_FALSE(shown.value("node", "").empty()) << shown;
    // Asserted because the next line reads the first question, and indexing past the end of a
    // const list is undefined.
    ASSERT_EQ(shown["asked"].size(), 1u) << shown;
    EXPECT_NE(shown["asked"][0].get<std::string>().find("kept in a safety snapshot"), std::string::npos) << shown;
    EXPECT_EQ(shown["names"], json::array({"Bramble"})) << "the farm here is not mixed in";
    EXPECT_EQ(shown["offer"], "Save the farm that was here…");

    const json saved = json::parse(readWholeFile(store->documentPath()).value_or("null"), nullptr, false);
    EXPECT_EQ(saved["animals"][0]["name"], "Bramble");
    // Stays false unless a snapshot with "joining" in its file name holds "Heather"; the same text
    // in any other snapshot does not count.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(store->snapshotFolder())) {
        const std::string text = readWholeFile(entry.path()).value_or("");
        if (entry.path().filename().string().find("joining") != std::string::npos) kept = text.find("Heather") != std::string::npos;
    }
    EXPECT_TRUE(kept) << "the farm that was here is in the snapshot taken before the join";
    // Joining gives this computer a state file in its own sub-folder, as sharing does.
    EXPECT_TRUE(fs::exists(usbStick.path() / shown["node"].get<std::string>() / "state-00000000.json"));
}

// "Changed on two computers" shows each value with its computer, and the farmer's click on one
// writes it and ends the conflict, on disk.
TEST_F(SharingGui, AValueChosenOnTheConflictsScreenIsWrittenAndTheConflictLeaves) {
    json farm = farmWithOneEwe();
    // The ewe already bears the first of the two conflicting values, so choosing "Heather Fach"
    // has to change the stored name; leaving "Grug" in place would fail.
    farm["animals"][0]["name"] = "Grug";
    farm["conflicts"] = json::array({{{"id", "k_name"}, {"kind", "field"}, {"part", "animals"}, {"itemId", "a_one"},
                                      {"field", "name"},
                                      {"values", json::array({{{"value", "Grug"}, {"computer", "c_kitchen00001"},
                                                               {"at", "2027-01-04T14:36:00.000Z"}},
                                                              {{"value", "Heather Fach"}, {"computer", "c_office000001"},
                                                               {"at", "2027-01-04T14:06:00.000Z"}}})}}});
    storeDocument(farm.dump());
    launch();
    const json shown = drive("chooseAValueOnTheConflictsScreen");
    EXPECT_EQ(shown["count"], "1") << shown;
    ASSERT_EQ(shown["values"].size(), 2u) << shown;
    EXPECT_NE(shown["values"][0].get<std::string>().find("Grug — another computer"), std::string::npos) << shown;
    EXPECT_NE(shown["values"][1].get<std::string>().find("Heather Fach"), std::string::npos) << shown;
    EXPECT_EQ(shown["hidden"], true) << "a farm not shared without conflicts has no such screen in the side bar";
    const json saved = json::parse(readWholeFile(store->documentPath()).value_or("null"), nullptr, false);
    EXPECT_EQ(saved["animals"][0]["name"], "Heather Fach");
    // The key stays with an empty list; a null in its place would not compare equal.
    EXPECT_EQ(saved["conflicts"], json::array());
}

}  // namespace
}  // namespace orvane::test_support
