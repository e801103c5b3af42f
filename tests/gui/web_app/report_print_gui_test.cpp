// A report of the farm application printed as the app prints: the page builds the document, the
// host's print job renders it on real WebKitGTK, and the PDF holds the rows it should.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"
#include "print/print_job.h"
#include "store/farm_store.h"
#include "tests/support/fake_directories.h"
#include "tests/support/gtk/print_session.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_app/page_text.h"
#include "web/farm_web_view.h"

namespace orvane::test_support {
namespace {

const PageScript kPage{"report_print_page.js"};

namespace fs = std::filesystem;

// Two ewes sold as a lot of 40 at the year end, a lamb born after it, and a purchase the year
// before: only the year's movements belong in its report. The buyer's name holds markup.
constexpr const char* kFarm = R"({
  "schemaVersion": 1,
  "farm": {"name": "Cae Mawr", "holdingNumber": "54/321/0042"},
  "settings": {"species": [], "lastBackupAt": null},
  "locations": [], "groups": [], "medicines": [], "photos": [],
  "animals": [
    {"id": "a_eira", "officialTag": "UK 0712345 00012", "species": "Sheep", "sex": "female", "birthDate": "2023-02-01",
     "origin": "born", "status": "sold", "statusDate": "2026-12-28", "onFarm": false, "photoIds": []},
    {"id": "a_ffion", "officialTag": "UK 0712345 00013", "species": "Sheep", "sex": "female", "birthDate": "2023-03-01",
     "origin": "born", "status": "sold", "statusDate": "2026-12-28", "onFarm": false, "photoIds": []},
    {"id": "a_tup", "officialTag": "UK 0799999 00001", "species": "Sheep", "sex": "male", "birthDate": "2022-04-01",
     "origin": "bought", "originDate": "2025-10-02", "originFrom": "Tan y Bryn", "status": "active", "photoIds": []},
    {"id": "a_lamb", "officialTag": "UK 0712345 00099", "species": "Sheep", "sex": "female", "birthDate": "2027-01-03",
     "origin": "born", "status": "active", "photoIds": []}
  ],
  "records": [
    {"id": "r_1", "type": "sale", "animalId": "a_eira", "date": "2026-12-28", "eventId": "e_lot", "buyer": "<b>Welshpool</b> market",
     "holding": "98/765/4321", "documentRef": "ARAMS 5501", "headCount": 40, "photoIds": []},
    {"id": "r_2", "type": "sale", "animalId": "a_ffion", "date": "2026-12-28", "eventId": "e_lot", "buyer": "<b>Welshpool</b> market",
     "holding": "98/765/4321", "documentRef": "ARAMS 5501", "headCount": 40, "photoIds": []}
  ]
})";

TEST(ReportPrintGui, TheYearsMovementsPrintWithTheLotItsHoldingAndItsDocument) {
    PrintSession session;
    std::error_code error;
    fs::remove_all(session.webFolder(), error);
    fs::create_directory_symlink(ORVANE_WEB_APP_FOLDER, session.webFolder(), error);
    ASSERT_FALSE(error) << error.message();
    const fs::path pdf = session.root() / "movements.pdf";

    session.run([&](gtk::GtkPlatform& platform, const std::shared_ptr<gtk::GtkMainWindow>& window) {
        test_support::FakeDirectories directories;
        directories.supportDirectories = {session.root() / "share"};
        directories.home = session.root();
        FarmStore store(directories, platform.clock(), platform.workspace());
        std::ofstream(store.documentPath(), std::ios::binary) << kFarm;
        platform.gtkPrintOperations().printToFileInsteadOfDialog(pdf);

        FarmWebView host(platform, store, PrintJob::factory(platform));
        host.window = window;
        bool loaded = false;
        host.onFirstLoad = [&] { loaded = true; };
        window->setContentWebView(host.webView());
        host.load();
        ASSERT_TRUE(runUntil([&] { return loaded; }, 60)) << "the page never loaded";

        auto* view = WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host.webView()));
        const std::string shown = pageText(view, kPage.call("showTheMovementsReport"));
        ASSERT_EQ(shown, "1 Jan 2026 to 31 Dec 2026: 1 movement, in date order") << shown;
        ASSERT_TRUE(runUntil([&] { return host.printJob() != nullptr; }, 30)) << "the page did not ask to print";
        ASSERT_TRUE(runUntil([&] { return host.printJob() == nullptr; }, 60)) << "the print never ended";
    });

    // Cells wrap on the narrow page: the text is read cell by cell, its line breaks as spaces.
    std::string text = commandOutput("pdftotext '" + pdf.string() + "' - 2>/dev/null");
    std::replace(text.begin(), text.end(), '\n', ' ');
    for (const char* expected : {"Movements and changes", "Holding 54/321/0042", "28 Dec 2026", "Sold", "98/765/4321",
                                 "ARAMS 5501", "<b>Welshpool</b>", "UK0 712345 00012", "UK0 712345 00013"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " is missing from:\n" << text;
    }
    EXPECT_NE(text.find(" 40 "), std::string::npos) << "the lot's head count:\n" << text;
    EXPECT_EQ(text.find("Tan y Bryn"), std::string::npos) << "a purchase of the year before:\n" << text;
    EXPECT_EQ(text.find("UK0 712345 00099"), std::string::npos) << "a birth of the next year:\n" << text;
}

}  // namespace
}  // namespace orvane::test_support
