// Animals brought in from a spreadsheet in the real page on real WebKitGTK: the CSV comes
// through the shell's native file chooser, the preview shows what will be added, the import is
// saved with a snapshot taken before it, and undo puts the stored farm back as it was.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtk/gtk.h>

#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/shown_window.h"
#include "tests/support/gtk/main_loop.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// These tests bring spreadsheets into a farm of one cow and follow them to the preview, the import
// and the undo. The first goes through GTK's file chooser, driven from C++ between two page
// scripts, and then checks the stored animals and the snapshot. The second hands bytes straight to
// the page, to try the workbook formats and a medicine book. Both lean on this cow's tag, as a dam
// in one sheet and as the treated animal in another.
json farmOfOne() {
    return json{{"schemaVersion", 1},
                {"farm", {{"name", "Cae Mawr"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}, {"setupDone", true}}},
                {"locations", json::array()},
                {"groups", json::array()},
                {"medicines", json::array()},
                {"animals",
                 {{{"id", "a_one"}, {"officialTag", "UK 123450 200004"}, {"managementTag", ""}, {"electronicTag", ""},
                   {"name", "Daisy"}, {"species", "Cattle"}, {"sex", "female"}, {"status", "active"},
                   {"onFarm", true}, {"photoIds", json::array()}}}},
                {"records", json::array()},
                {"photos", json::array()}};
}

GtkFileChooserDialog* shownChooser() { return shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG); }

class ImportGui : public FarmAppGui {
protected:
    ImportGui() : FarmAppGui("import_page.js") {}
};

TEST_F(ImportGui, ACsvChosenInTheFileChooserAddsItsAnimalsAndUndoPutsTheFarmBack) {
    storeDocument(farmOfOne().dump());
    launch();
    const fs::path sheet = root.path() / "herd book.csv";
    std::ofstream(sheet) << "\xEF\xBB\xBFHerd book\r\n\r\nEar tag;Name;DOB;Sex;Dam\r\n"
                            "uk123450600001;Bramble;02/11/2020;heifer;UK 123450 200004\r\n"
                            "UK 123450 700002;Clover;14/03/2019;F;\r\n"
                            "UK 123450 700002;Twice;15/03/2019;F;\r\n";

    ASSERT_EQ(drive("registerShown"), true);
    ASSERT_EQ(drive("pressImport"),
              true);
    GtkFileChooserDialog* chooser = nullptr;
    ASSERT_TRUE(runUntil([&] { return (chooser = shownChooser()) != nullptr; }));
    // The chooser selects a file once it has loaded its folder, as a person would see it do.
    GFile* file = g_file_new_for_path(sheet.c_str());
    GFile* folder = g_file_get_parent(file);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder, nullptr);
    g_object_unref(folder);
    const auto chosen = [&] {
        GFile* selected = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(chooser));
        const bool same = selected && g_file_equal(selected, file);
        if (selected) g_object_unref(selected);
        return same;
    };
    for (int attempt = 0; attempt < 20 && !chosen(); ++attempt) {
        gtk_file_chooser_set_file(GTK_FILE_CHOOSER(chooser), file, nullptr);
        runUntil(chosen, 1);
    }
    ASSERT_TRUE(chosen());
    g_object_unref(file);
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);

    // The sheet does not say where its animals come from: the farmer says, or nothing comes in.
    const json preview = drive("readTheImportPreview");
    EXPECT_EQ(preview["asked"], "Import 0 animals") << preview;
    EXPECT_EQ(preview["button"], "Import 2 animals") << preview;
    EXPECT_NE(preview["problems"].get<std::string>().find("Row 6"), std::string::npos) << preview;

    const json imported = drive("importThePreview");
    EXPECT_NE(imported.get<std::string>().find("2 animals added, 1 row skipped"), std::string::npos) << imported;
    const json animals = documentOnDisk()["animals"];
    ASSERT_EQ(animals.size(), 3u) << animals;
    EXPECT_EQ(animals[1]["officialTag"], "UK 123450 600001");
    EXPECT_EQ(animals[1]["damId"], "a_one");
    EXPECT_EQ(animals[1]["birthDate"], "2020-11-02");
    bool snapshotTaken = false;
    for (const auto& entry : fs::directory_iterator(store->snapshotFolder()))
        snapshotTaken = snapshotTaken || entry.path().filename().string().find("before import") != std::string::npos;
    EXPECT_TRUE(snapshotTaken);

    const json undone = drive("undoTheImport");
    EXPECT_NE(undone.get<std::string>().find("as it was before the import"), std::string::npos) << undone;
    EXPECT_EQ(documentOnDisk()["animals"], farmOfOne()["animals"]);
}

// The workbook reader is a module fetched when a workbook is opened: under the page's content
// policy (own files only, no eval, trusted types) it must read both kinds of workbook.
TEST_F(ImportGui, WorkbooksAndAMedicineBookAreReadUnderThePagesContentPolicy) {
    storeDocument(farmOfOne().dump());
    launch();
    const json seen = drive("readWorkbooksAndAMedicineBook");
    for (const char* kind : {"xlsx", "ods"}) {
        EXPECT_NE(seen[kind].get<std::string>().find("UK 123450 600001"), std::string::npos) << seen;
        EXPECT_NE(seen[kind].get<std::string>().find("14 Mar 2019"), std::string::npos) << seen;
    }
    // A medicine book is known by its headings and matched to the animal on the register.
    EXPECT_NE(seen["book"].get<std::string>().find("Import 1 medicine record: "), std::string::npos) << seen;
    EXPECT_NE(seen["book"].get<std::string>().find("UK 123450 200004Zolvix"), std::string::npos) << seen;
}

}  // namespace
}  // namespace orvane::test_support
