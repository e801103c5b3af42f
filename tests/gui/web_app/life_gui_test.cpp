// One life per animal, seen as the farmer sees it on real WebKitGTK: pigs moved off leave Today's
// count, bought pigs with no arrival date are listed by the report instead of being counted from
// the day they were typed in, "Add several" asks the arrival, a calf's missed tagging deadline
// stays overdue, and ewes known only by their electronic tags are named in the printed book.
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

const PageScript kPage{"life_page.js"};

namespace fs = std::filesystem;

// Three pigs born here; two moved off to another holding in May, written before a move off
// ended an animal's time on the register (still "active"); five pigs bought in with no arrival
// date, entered on 10 June, and a sixth that died the day before; a calf born here in February
// that was never tagged; two ewes with electronic tags only, wormed together; a cow whose calf's
// birth weight was typed as 420 kg.
constexpr const char* kFarm = R"({
  "schemaVersion": 2,
  "farm": {"name": "Pen y Bryn", "holdingNumber": "54/321/0042"},
  "settings": {"species": [], "lastBackupAt": null, "setupDone": true, "dateOrder": "dmy"},
  "locations": [], "groups": [{"id": "g_fin", "name": "Finishers", "archived": false}], "medicines": [], "photos": [],
  "animals": [
    {"id": "a_p1", "managementTag": "P1", "species": "Pigs", "sex": "female", "birthDate": "2026-01-10", "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_p2", "managementTag": "P2", "species": "Pigs", "sex": "female", "birthDate": "2026-01-10", "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_p3", "managementTag": "P3", "species": "Pigs", "sex": "male", "birthDate": "2026-01-10", "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_m1", "managementTag": "M1", "species": "Pigs", "sex": "male", "birthDate": "2026-01-10", "origin": "born", "status": "active", "onFarm": false, "locationSince": "2026-05-01", "photoIds": []},
    {"id": "a_m2", "managementTag": "M2", "species": "Pigs", "sex": "male", "birthDate": "2026-01-10", "origin": "born", "status": "active", "onFarm": false, "locationSince": "2026-05-01", "photoIds": []},
    {"id": "a_b1", "managementTag": "B1", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b2", "managementTag": "B2", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b3", "managementTag": "B3", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b4", "managementTag": "B4", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b5", "managementTag": "B5", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b6", "managementTag": "B6", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "dead", "statusDate": "2026-06-09", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_c1", "managementTag": "C1", "species": "Cattle", "sex": "male", "birthDate": "2026-02-01", "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_e1", "electronicTag": "826 012345600001", "species": "Sheep", "sex": "female", "birthDate": "2024-02-01", "origin": "bought", "originDate": "2024-03-01", "status": "active", "photoIds": []},
    {"id": "a_e2", "electronicTag": "826 012345600002", "species": "Sheep", "sex": "female", "birthDate": "2024-02-01", "origin": "bought", "originDate": "2024-03-01", "status": "active", "photoIds": []},
    {"id": "a_cow", "officialTag": "UK 123456 200002", "species": "Cattle", "sex": "female", "birthDate": "2020-03-01", "origin": "bought", "originDate": "2021-05-01", "status": "active", "photoIds": []},
    {"id": "a_nurse", "officialTag": "UK 123456 300003", "name": "Nurse", "species": "Cattle", "sex": "female", "birthDate": "2019-03-01", "origin": "bought", "originDate": "2021-05-01", "status": "active", "photoIds": []},
    {"id": "a_calf", "managementTag": "CALF", "species": "Cattle", "sex": "male", "birthDate": "2026-04-01", "damId": "a_cow", "origin": "born", "status": "active", "photoIds": []}
  ],
  "records": [
    {"id": "r_m1", "type": "movement", "direction": "off", "animalId": "a_m1", "date": "2026-05-01", "eventId": "e_off", "holding": "12/345/6789", "photoIds": []},
    {"id": "r_m2", "type": "movement", "direction": "off", "animalId": "a_m2", "date": "2026-05-01", "eventId": "e_off", "holding": "12/345/6789", "photoIds": []},
    {"id": "r_birth", "type": "birth", "animalId": "a_cow", "date": "2026-04-01", "offspringIds": ["a_calf"], "litter": [{"animalId": "a_calf", "sex": "male", "birthWeightKg": 420, "stillborn": false, "fosterDamId": null}], "photoIds": []},
    {"id": "r_b6", "type": "death", "kind": "died", "animalId": "a_b6", "date": "2026-06-09", "photoIds": []},
    {"id": "r_e1", "type": "treatment", "animalId": "a_e1", "date": "2026-03-01", "eventId": "e_worm", "medicine": "Footvax", "meatDays": 0, "milkDays": 0, "photoIds": []},
    {"id": "r_e2", "type": "treatment", "animalId": "a_e2", "date": "2026-03-01", "eventId": "e_worm", "medicine": "Footvax", "meatDays": 0, "milkDays": 0, "photoIds": []}
  ]
})";

TEST(LifeGui, TheSeenCasesFromTodayToThePrintedBook) {
    PrintSession session;
    const fs::path pdf = session.root() / "book.pdf";
    runFarmInPrintSession(session, ORVANE_WEB_APP_FOLDER, kFarm, [&](FarmInPrintSession& farm) {
        farm.platform.gtkPrintOperations().printToFileInsteadOfDialog(pdf);
        WebKitWebView* view = farm.view;
        const std::string today = pageText(view, kPage.call("readTodaysCases"));
        EXPECT_EQ(today, "On the register now: 14 animals | 10 animals without an official tag · 2 overdue | "
                         "the calf is overdue") << "the two pigs moved off are not on the register";

        const std::string several = pageText(view, kPage.call("addSeveralWithOneLife"));
        EXPECT_EQ(several, "Give the day they arrived, or tick \"On the holding before records began\" with the day "
                           "records began.");

        const std::string search = pageText(view, kPage.call("searchForALife"));
        EXPECT_EQ(search, "0 of 16 animals of Sheep: search all | 1 of 16 animals");

        const std::string grouped = pageText(view, kPage.call("readTheGroupedRegister"));
        EXPECT_EQ(grouped, "10 of 16 animals in group Finishers") << "the selected pigs put in a group in one step";

        const std::string report = pageText(view, kPage.call("readTheReport"));
        EXPECT_EQ(report, "At the end of 1 Jun 2026: 11 animals | "
                          "6 animals have no arrival date and are not counted: give their dates.")
            << "three pigs, the two added as there before records began, the calves, the cows and the ewes; the six pigs "
               "bought with no date are listed, not counted";

        const std::string weight = pageText(view, kPage.call("weighAndReadTheWeight"));
        EXPECT_EQ(weight, "420 -> 42 | fostered on Nurse")
            << "the calf's form corrects its entry in its dam's birth record, and the foster dam's card names it";

        const std::string book = pageText(view, kPage.call("printTheMedicineBook"));
        ASSERT_EQ(book, "printed");
        ASSERT_TRUE(farm.printEnds());
    });

    const std::string text = pdfText(pdf);
    for (const char* expected : {"Footvax", "826 012345600001", "826 012345600002"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " is missing from:\n" << text;
    }
    EXPECT_EQ(text.find(" ? "), std::string::npos) << "an animal printed as \"?\":\n" << text;
}

}  // namespace
}  // namespace orvane::test_support
