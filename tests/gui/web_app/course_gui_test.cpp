// A course of doses on the real page in the real host: the second tube of a mastitis course falls
// due on Today, and "Done" there records it as a treatment of its own that reaches the medicine
// book and takes its tube from the cabinet, with the milk withdrawal counted from it.
#include <string>

#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/main_loop.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

// A dairy cow given the first of three tubes yesterday evening, from a box of 12 in the cabinet.
json dairyWithACourseBegun(const std::string& yesterday) {
    const json tubes = {{"meat", {{"amount", 4}, {"unit", "days"}}}, {"milk", {{"amount", 84}, {"unit", "hours"}}},
                        {"eggs", nullptr}};
    const json cow = {{"id", "a_daisy"}, {"officialTag", "UK 0713393 00045"}, {"managementTag", "45"},
                      {"electronicTag", ""}, {"name", "Daisy"}, {"species", "Cattle"}, {"sex", "female"},
                      {"status", "active"}, {"onFarm", true}, {"photoIds", json::array()}};
    const json firstTube = {{"id", "r_tube1"}, {"type", "treatment"}, {"animalId", "a_daisy"}, {"date", yesterday},
                            {"doseTime", "18:00"}, {"medicineId", "m_tubes"}, {"medicine", "Mastitis tubes"},
                            {"dose", "1"}, {"doseUnit", "tube"}, {"route", "Intramammary"}, {"batch", "T-118"},
                            {"purchaseId", "mp_box"}, {"givenBy", "Ffion"}, {"periods", tubes},
                            {"meatClearDate", ""}, {"milkClearDate", ""}, {"deleted", false},
                            {"photoIds", json::array()}, {"createdAt", yesterday + "T18:05:00Z"}};
    return json{{"schemaVersion", 3},
                {"farm", {{"name", "Hendre"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}, {"setupDone", true},
                              {"milkingTimes", {"06:00", "18:00"}}}},
                {"locations", json::array()},
                {"groups", json::array()},
                {"medicines", {{{"id", "m_tubes"}, {"name", "Mastitis tubes"}, {"periods", {{"cattle", tubes}}},
                                {"doseUnit", "tube"}, {"courseDoses", 3}, {"courseIntervalDays", 1}}}},
                {"animals", {cow}},
                {"records", {firstTube}},
                {"photos", json::array()},
                {"purchases", {{{"id", "mp_box"}, {"medicineId", "m_tubes"}, {"medicine", "Mastitis tubes"},
                                {"batch", "T-118"}, {"expiry", "2099-12-31"}, {"quantity", 12}, {"unit", "tube"},
                                {"date", yesterday}, {"deleted", false}}}}};
}

class CourseGui : public FarmAppGui {
protected:
    CourseGui() : FarmAppGui("course_page.js") {}
};

TEST_F(CourseGui, ADueDoseMarkedDoneIsATreatmentInTheBookThatTakesItsTubeFromTheCabinet) {
    const std::string yesterday = dayFromToday(-1);
    storeDocument(dairyWithACourseBegun(yesterday).dump());
    launch();
    const json done = drive("markADueDoseDone");
    ASSERT_TRUE(done.contains("prefilled")) << done;
    EXPECT_EQ(done["prefilled"]["medicine"], "Mastitis tubes") << done;
    EXPECT_EQ(done["prefilled"]["dose"], "1");
    EXPECT_EQ(done["prefilled"]["time"], "18:00") << "the time of the dose before it";
    EXPECT_EQ(done["prefilled"]["milk"], "84");
    EXPECT_EQ(done["prefilled"]["batch"], "T-118");
    EXPECT_EQ(done["prefilled"]["cabinet"], "mp_box");
    EXPECT_NE(done["prefilled"]["clear"].get<std::string>().find("milk clear from the"), std::string::npos) << done;
    EXPECT_TRUE(done["stillDue"].empty()) << "the dose given settles the item: " << done["stillDue"];
    EXPECT_NE(done["book"].get<std::string>().find("T-118"), std::string::npos) << done["book"];
    EXPECT_NE(done["cabinet"].get<std::string>().find("10"), std::string::npos) << "12 tubes less two: " << done;
    EXPECT_EQ(done["flushed"], true);

    const json saved = documentOnDisk();
    ASSERT_EQ(saved["records"].size(), 2u) << saved["records"];
    const json& second = saved["records"][1];
    EXPECT_EQ(second["type"], "treatment");
    EXPECT_EQ(second["animalId"], "a_daisy");
    EXPECT_EQ(second["date"], dayFromToday(0));
    EXPECT_EQ(second["doseTime"], "06:00");
    EXPECT_EQ(second["dose"], "1");
    EXPECT_EQ(second["purchaseId"], "mp_box");
    EXPECT_EQ(second["periods"]["milk"], json({{"amount", 84}, {"unit", "hours"}}));
    // 84 hours after 06:00 today is 18:00 three days on: that evening's milking.
    EXPECT_EQ(second["milkClearDate"], dayFromToday(3)) << second;
    EXPECT_EQ(second["milkClearMilking"], "evening");
}

// A goat given the cow's tubes: the label names cattle only, so the vet states the periods under
// the cascade, and one below Great Britain's floor (1.5 times the label's longest) is refused.
TEST_F(CourseGui, APeriodTheVetStatesBelowTheCascadesFloorIsRefusedAndSaysWhy) {
    json farm = dairyWithACourseBegun(dayFromToday(-1));
    farm["animals"].push_back({{"id", "a_nanny"}, {"officialTag", ""}, {"managementTag", "G1"}, {"electronicTag", ""},
                               {"name", "Nanny"}, {"species", "Goats"}, {"sex", "female"}, {"status", "active"},
                               {"onFarm", true}, {"photoIds", json::array()}});
    storeDocument(farm.dump());
    launch();
    const json tried = drive("stateAPeriodBelowTheFloor");
    ASSERT_TRUE(tried.contains("floors")) << tried;
    EXPECT_NE(tried["offLabel"].get<std::string>().find("gives no withdrawal for meat and offal in Goats"),
              std::string::npos) << tried;
    EXPECT_NE(tried["floors"].get<std::string>().find("meat and offal at least 6 days"), std::string::npos) << tried;
    EXPECT_NE(tried["belowFloor"].get<std::string>().find("at least 6 days: 1.5 times"), std::string::npos) << tried;
    EXPECT_EQ(tried["flushed"], true);

    const json saved = documentOnDisk();
    ASSERT_EQ(saved["records"].size(), 2u) << saved["records"];
    const json& given = saved["records"][1];
    EXPECT_EQ(given["animalId"], "a_nanny");
    EXPECT_EQ(given["cascade"], true);
    EXPECT_EQ(given["periods"]["meat"], json({{"amount", 6}, {"unit", "days"}})) << given;
    EXPECT_EQ(given["periods"]["milk"], json({{"amount", 126}, {"unit", "hours"}}));
}

}  // namespace
}  // namespace orvane::test_support
