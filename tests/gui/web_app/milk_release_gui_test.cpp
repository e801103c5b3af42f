// Milk for people on a dairy, on the real page in the real host: a cow given a pour-on not for
// milking animals has her milk held until the farmer records the vet's direction from the card;
// then the card, the tanker list and the printed card count from it, and the direction marked
// entered in error holds her milk again. A dry-cow tube's label, entered once in the medicines,
// is the period her treatment starts with.
#include <string>

#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/main_loop.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

// A dairy that sells its cows' milk; Nell calved last month and was given a pour-on yesterday.
json dairyWithAPourOn() {
    const std::string yesterday = dayFromToday(-1);
    return json{{"schemaVersion", 4},
                {"farm", {{"name", "Pen y Bryn"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}, {"setupDone", true},
                              {"milkSoldFor", json::array({"cattle"})}, {"milkingTimes", {"06:00", "16:00"}}}},
                {"locations", json::array()},
                {"groups", json::array()},
                {"medicines", json::array()},
                {"animals", {{{"id", "a_nell"}, {"officialTag", "UK 100001 00001"}, {"managementTag", ""},
                              {"electronicTag", ""}, {"name", "Nell"}, {"species", "Cattle"}, {"sex", "female"},
                              {"status", "active"}, {"onFarm", true}, {"photoIds", json::array()}}}},
                {"records", {{{"id", "b_nell"}, {"type", "birth"}, {"animalId", "a_nell"}, {"date", dayFromToday(-30)},
                              {"deleted", false}, {"photoIds", json::array()}},
                             {{"id", "r_pour"}, {"type", "treatment"}, {"animalId", "a_nell"}, {"date", yesterday},
                              {"doseTime", "10:00"}, {"medicine", "Pour-on"}, {"notForMilk", true},
                              {"periods", {{"meat", {{"amount", 28}, {"unit", "days"}}}, {"milk", nullptr},
                                           {"eggs", nullptr}}},
                              {"deleted", false}, {"photoIds", json::array()},
                              {"createdAt", yesterday + "T10:00:00Z"}}}},
                {"photos", json::array()}};
}

class MilkReleaseGui : public FarmAppGui {
protected:
    MilkReleaseGui() : FarmAppGui("milk_release_page.js") {}
};

TEST_F(MilkReleaseGui, TheVetsDirectionRecordedFromTheCardClearsTheMilkThereOnTheTankerListAndOnPaper) {
    storeDocument(dairyWithAPourOn().dump());
    launch();
    const std::string clearDay = dayFromToday(3);
    const json seen = drive("recordTheVetsMilkDirection", json::array({clearDay, dayFromToday(2)}));
    ASSERT_TRUE(seen.contains("heldAgain")) << seen;
    EXPECT_NE(seen["held"].get<std::string>().find("milk held until the vet says it is clear"), std::string::npos) << seen;
    EXPECT_NE(seen["refused"].get<std::string>().find("Give the day the vet says the milk is clear from"),
              std::string::npos) << seen;
    EXPECT_NE(seen["released"].get<std::string>().find("milk clear from the morning milking of"), std::string::npos)
        << seen;
    EXPECT_NE(seen["printedCard"].get<std::string>().find("as Ann Vet directed"), std::string::npos)
        << seen["printedCard"];
    ASSERT_EQ(seen["before"]["out"].size(), 1u) << seen;
    EXPECT_NE(seen["before"]["out"][0].get<std::string>().find("the morning milking of"), std::string::npos) << seen;
    EXPECT_NE(seen["printedTanker"].get<std::string>().find("Keep out of the tank (1)"), std::string::npos) << seen;
    EXPECT_EQ(seen["onTheDay"]["out"].size(), 0u) << seen;
    EXPECT_EQ(seen["onTheDay"]["fit"], json::array({"Nell (UK 100001 00001)"})) << seen;
    EXPECT_EQ(seen["flushed"], true);

    const json saved = documentOnDisk();
    int directions = 0;
    for (const auto& r : saved["records"]) {
        if (r["type"] != "milkRelease") continue;
        ++directions;
        EXPECT_EQ(r["treatmentId"], "r_pour") << r;
        EXPECT_EQ(r["clearDate"], clearDay) << r;
        EXPECT_EQ(r["clearTime"], "06:00") << r;
        EXPECT_EQ(r["vet"], "Ann Vet") << r;
        EXPECT_EQ(r["deleted"], true) << "kept, marked entered in error: " << r;
    }
    EXPECT_EQ(directions, 1) << saved["records"];
    EXPECT_EQ(saved["schemaVersion"], 4);
}

TEST_F(MilkReleaseGui, ADryCowLabelEnteredInTheMedicinesIsThePeriodHerTreatmentStartsWith) {
    storeDocument(dairyWithAPourOn().dump());
    launch();
    const json seen = drive("enterADryCowLabel");
    ASSERT_TRUE(seen.contains("started")) << seen;
    EXPECT_EQ(seen["daysBefore"], true) << "the days are asked once the period counts from calving";
    EXPECT_NE(seen["listed"].get<std::string>().find("milk 96 hours after calving, at least 58 days after the treatment"),
              std::string::npos) << seen;
    EXPECT_EQ(seen["started"], json({{"ticked", true}, {"days", "58"}, {"hours", "96"}})) << seen;
    EXPECT_NE(seen["clear"].get<std::string>().find("milk held until her calving"), std::string::npos) << seen;
    EXPECT_EQ(seen["flushed"], true);

    const json saved = documentOnDisk();
    const json dryCow = {{"amount", 96}, {"unit", "hours"}, {"fromCalving", true}, {"atLeastDays", 58}};
    ASSERT_EQ(saved["medicines"].size(), 1u) << saved["medicines"];
    EXPECT_EQ(saved["medicines"][0]["periods"]["cattle"]["milk"], dryCow) << saved["medicines"];
    bool given = false;
    for (const auto& r : saved["records"]) {
        if (r.value("medicine", "") != "Dry-cow tubes") continue;
        given = true;
        EXPECT_EQ(r["periods"]["milk"], dryCow) << r;
    }
    EXPECT_TRUE(given) << saved["records"];
}

}  // namespace
}  // namespace orvane::test_support
