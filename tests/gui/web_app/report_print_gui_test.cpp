// A report of the farm application printed as the app prints: the page builds the document, the
// host's print job renders it on real WebKitGTK, and the PDF holds the rows it should.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "tests/support/gtk/farm_print_session.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_app/page_text.h"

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
    const fs::path pdf = session.root() / "movements.pdf";
    runFarmInPrintSession(session, ORVANE_WEB_APP_FOLDER, kFarm, [&](FarmInPrintSession& farm) {
        farm.platform.gtkPrintOperations().printToFileInsteadOfDialog(pdf);
        const std::string shown = pageText(farm.view, kPage.call("showTheMovementsReport"));
        ASSERT_EQ(shown, "1 Jan 2026 to 31 Dec 2026: 1 movement, in date order") << shown;
        ASSERT_TRUE(farm.printEnds());
    });

    const std::string text = pdfText(pdf);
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
