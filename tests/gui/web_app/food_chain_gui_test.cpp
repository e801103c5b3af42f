// What may leave the farm for food, on the real page in the real host: a farm that sells no milk
// shows no milk withdrawal, and a pony out of the food chain for good is asked about when it is
// sold for slaughter.
#include <string>

#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/main_loop.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

// Every animal made here is female, active and on the farm, with blank management and electronic
// tags. A test that needs more sets the field on the returned object, as the pony's food-chain
// mark and Heather-style extras are not parameters.
json animal(const std::string& id, const std::string& tag, const std::string& name, const std::string& species) {
    return {{"id", id}, {"officialTag", tag}, {"managementTag", ""}, {"electronicTag", ""}, {"name", name},
            {"species", species}, {"sex", "female"}, {"status", "active"}, {"onFarm", true},
            {"photoIds", json::array()}};
}

// `day` must be a plain date, because the time of day is appended to it to form `createdAt`. The
// dose carries 60 meat days, and its milk side is the `notForMilk` flag with zero `milkDays`, so a
// test that looks for a milk withdrawal finds the words "not for milk" and no date.
json pourOn(const std::string& id, const std::string& animalId, const std::string& day) {
    return {{"id", id}, {"type", "treatment"}, {"animalId", animalId}, {"date", day}, {"medicine", "Pour-on"},
            {"meatDays", 60}, {"milkDays", 0}, {"notForMilk", true}, {"deleted", false},
            {"photoIds", json::array()}, {"createdAt", day + "T09:00:00Z"}};
}

// A suckler cow and a pony given the same pour-on last week; the farm milks no one.
json beefFarmWithAPony(const std::string& lastWeek) {
    json pony = animal("a_pony", "", "Bramble", "Horses");
    // The mark sits on the animal, not on its treatment: cow and pony get the same pour-on, so
    // whatever differs between them on the page comes from this field or the species. The reason
    // "passport" is the word the slaughter question is later searched for.
    pony["neverForFood"] = {{"reason", "passport"}, {"date", lastWeek}};
    // An empty `milkSoldFor` is what makes this a farm that sells no milk. The dry-cow and tanker
    // tests replace it with cattle before they store the document.
    return json{{"schemaVersion", 4},
                {"farm", {{"name", "Cefn"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}, {"setupDone", true},
                              {"milkSoldFor", json::array()}}},
                {"locations", json::array()},
                {"groups", json::array()},
                {"medicines", json::array()},
                {"animals", {animal("a_cow", "UK 100001 00001", "Nell", "Cattle"), pony}},
                {"records", {pourOn("r_cow", "a_cow", lastWeek), pourOn("r_pony", "a_pony", lastWeek)}},
                {"photos", json::array()}};
}

// Each test stores its document before `launch()`, makes one `drive` call into the page script,
// then checks the returned JSON and, where something is saved, the document on disk.
class FoodChainGui : public FarmAppGui {
protected:
    FoodChainGui() : FarmAppGui("food_chain_page.js") {}
};

TEST_F(FoodChainGui, AFarmThatSellsNoMilkShowsOnlyMeatAndTickingCattleBringsTheirMilkBack) {
    storeDocument(beefFarmWithAPony(dayFromToday(-7)).dump());
    launch();
    const json seen = drive("tickCattleOnAFarmThatSellsNoMilk");
    // The key is asserted before it is indexed, because indexing a const nlohmann object with a
    // missing key is undefined behaviour. A failed assertion also prints what the page returned
    // instead.
    ASSERT_TRUE(seen.contains("before")) << seen;
    // The headings are searched as one dumped string, so "Milk" in any column heading fails the
    // test, whatever its position or the words around it.
    const std::string heads = seen["before"]["heads"].dump();
    EXPECT_EQ(heads.find("Milk"), std::string::npos) << heads;
    EXPECT_NE(heads.find("Meat clear from"), std::string::npos) << heads;
    EXPECT_EQ(seen["before"]["rows"], 1) << "the pony is out of the food chain, not waiting: " << seen;
    EXPECT_NE(seen["before"]["body"].get<std::string>().find("Nell"), std::string::npos) << seen;
    EXPECT_NE(seen["after"].get<std::string>().find("not for milk"), std::string::npos) << seen;
    EXPECT_EQ(seen["flushed"], true);
    // The setting holds lower-case "cattle", while the animals' species is "Cattle"; the two
    // spellings are not interchangeable in this comparison.
    EXPECT_EQ(documentOnDisk()["settings"]["milkSoldFor"], json::array({"cattle"}));
}

TEST_F(FoodChainGui, APonyNeverForFoodSoldForSlaughterIsAskedAboutAndGoingBackRecordsNothing) {
    storeDocument(beefFarmWithAPony(dayFromToday(-7)).dump());
    launch();
    const json asked = drive("sellAPonyForSlaughterThenGoBack");
    ASSERT_TRUE(asked.contains("question")) << asked;
    EXPECT_NE(asked["notice"].get<std::string>().find("Never for food"), std::string::npos) << asked;
    EXPECT_EQ(asked["question"]["title"], "This animal is never for food") << asked;
    EXPECT_NE(asked["question"]["body"].get<std::string>().find("passport"), std::string::npos) << asked;
    EXPECT_EQ(asked["question"]["focused"], "Go back, record nothing") << "Enter keeps the pony";
    EXPECT_EQ(asked["stillOpen"], true);
    EXPECT_EQ(asked["flushed"], true);

    // Sold as a riding pony instead, not for slaughter: recorded without the question.
    const json saved = documentOnDisk();
    // Counting catches a slaughter sale recorded despite going back: that would make two sales, or
    // one with `forSlaughter` true. Exactly one sale, with the flag false, passes.
    int sales = 0;
    for (const auto& r : saved["records"]) {
        if (r["type"] == "sale") {
            ++sales;
            EXPECT_EQ(r["forSlaughter"], false) << r;
        }
    }
    EXPECT_EQ(sales, 1) << saved["records"];
}

TEST_F(FoodChainGui, ACowSoldInWithdrawalAnywayKeepsItOnTheSaleAndOnThePrintedMovements) {
    storeDocument(beefFarmWithAPony(dayFromToday(-7)).dump());
    launch();
    const json kept = drive("sellACowInWithdrawalAnyway");
    ASSERT_TRUE(kept.contains("card")) << kept;
    EXPECT_NE(kept["card"].get<std::string>().find("not clear when it left: meat clear from"), std::string::npos) << kept;
    // The tag is part of the searched text, so the warning has to be printed against this cow and
    // not merely somewhere on the sheet.
    EXPECT_NE(kept["printed"].get<std::string>().find("UK 100001 00001: not clear when it left: meat clear from"),
              std::string::npos) << kept["printed"];
    EXPECT_EQ(kept["flushed"], true);

    const json saved = documentOnDisk();
    // Without this flag a document with no sale at all would pass, since the checks in the loop
    // would never run.
    bool found = false;
    for (const auto& r : saved["records"]) {
        // The saved records also hold the two pour-ons the farm started with, which have no
        // `notClearOnLeaving` to check.
        if (r["type"] != "sale") continue;
        found = true;
        // The pour-on was 7 days ago and holds meat for 60 days, so it clears 60 - 7 = 53 days
        // from today.
        EXPECT_EQ(r["notClearOnLeaving"]["meat"], dayFromToday(53)) << r;
        EXPECT_TRUE(r["notClearOnLeaving"]["milk"].is_null()) << "this farm sells no milk: " << r;
    }
    EXPECT_TRUE(found) << saved["records"];
}

TEST_F(FoodChainGui, ADryCowTubeHoldsHerMilkUntilHerCalvingIsRecorded) {
    json farm = beefFarmWithAPony(dayFromToday(-7));
    farm["settings"]["milkSoldFor"] = json::array({"cattle"});
    // The pour-ons are dropped because the cow's own is marked not for milk and would hold her
    // milk too. It also leaves the tube as the record found at index 0 below.
    farm["records"] = json::array();
    storeDocument(farm.dump());
    launch();
    const json held = drive("tubeADryCowThenRecordHerCalving");
    ASSERT_TRUE(held.contains("notice")) << held;
    EXPECT_NE(held["clear"].get<std::string>().find("milk held until her calving"), std::string::npos) << held;
    EXPECT_NE(held["notice"].get<std::string>().find("milk held until her calving is recorded"), std::string::npos)
        << held;
    EXPECT_EQ(held["flushed"], true);
    const json saved = documentOnDisk();
    ASSERT_EQ(saved["records"].size(), 1u) << saved["records"];
    // The period is compared as a whole object, so an extra, missing or renamed key fails as
    // surely as a wrong amount.
    EXPECT_EQ(saved["records"][0]["periods"]["milk"],
              json({{"amount", 96}, {"unit", "hours"}, {"fromCalving", true}, {"atLeastDays", 58}}));
}

TEST_F(FoodChainGui, TheTankerListForTheNextMilkingKeepsOutTheCowInWithdrawalAndPrints) {
    json farm = beefFarmWithAPony(dayFromToday(-7));
    farm["settings"]["milkSoldFor"] = json::array({"cattle"});
    farm["animals"].push_back({{"id", "a_mair"}, {"officialTag", "UK 100001 00003"}, {"managementTag", ""},
                               {"electronicTag", ""}, {"name", "Mair"}, {"species", "Cattle"}, {"sex", "female"},
                               {"status", "active"}, {"onFarm", true}, {"photoIds", json::array()}});
    // Both cows calved on the same day, 23 days before the pour-on, so Nell's dose is the one
    // difference between their records that can put them on different lists.
    const std::string calved = dayFromToday(-30);
    for (const char* cow : {"a_cow", "a_mair"}) {
        farm["records"].push_back({{"id", std::string("b_") + cow}, {"type", "birth"}, {"animalId", cow},
                                   {"date", calved}, {"deleted", false}, {"photoIds", json::array()}});
    }
    storeDocument(farm.dump());
    launch();
    const json seen = drive("readTheTankerList");
    ASSERT_TRUE(seen.contains("out")) << seen;
    ASSERT_EQ(seen["out"].size(), 1u) << seen;
    EXPECT_NE(seen["out"][0].get<std::string>().find("Nell"), std::string::npos) << seen;
    EXPECT_NE(seen["out"][0].get<std::string>().find("not for milk"), std::string::npos) << seen;
    // The list is compared whole, so the pony or Nell appearing here fails the test; each entry
    // reads as name, then tag in brackets.
    EXPECT_EQ(seen["fit"], json::array({"Mair (UK 100001 00003)"})) << "the pony gives no milk for people: " << seen;
    EXPECT_NE(seen["printed"].get<std::string>().find("Keep out of the tank (1)"), std::string::npos) << seen;
}

// Hens kept one by one and a batch of layers: the eggs list for today keeps back the withdrawn
// ones with their clear day and prints; the batches in withdrawal show their eggs column.
TEST_F(FoodChainGui, TheEggListKeepsBackTheHenAndTheBatchInWithdrawalAndPrints) {
    json farm = beefFarmWithAPony(dayFromToday(-7));
    json hen = animal("a_hen", "", "Pip", "Hens");
    json clearHen = animal("a_hen2", "", "Dot", "Hens");
    // Animals and records are both replaced, since the farm's pour-ons refer to a cow and a pony
    // that are no longer there.
    farm["animals"] = json::array({hen, clearHen});
    // One dose is shared by the hen and the batch. Seven days for eggs from a dose given yesterday
    // is still running today, while the null meat and milk periods leave eggs as the only figure
    // given.
    const json wormer = {{"date", dayFromToday(-1)}, {"doseTime", "08:00"}, {"medicine", "Wormer"},
                         {"periods", {{"meat", nullptr}, {"milk", nullptr}, {"eggs", {{"amount", 7}, {"unit", "days"}}}}},
                         {"deleted", false}};
    // `update` adds keys to a copy, so the hen's and the batch's doses keep the same date,
    // medicine and periods and differ only in whom they were given to.
    json henDose = wormer;
    henDose.update({{"id", "r_hen"}, {"type", "treatment"}, {"animalId", "a_hen"}, {"photoIds", json::array()}});
    farm["records"] = json::array({henDose});
    farm["batches"] = json::array({{{"id", "b_flock"}, {"species", "Poultry"}, {"mark", "Shed 2"}, {"name", ""}}});
    json flockDose = wormer;
    flockDose.update({{"id", "br_dose"}, {"batchId", "b_flock"}, {"type", "treatment"}, {"count", 30}});
    // The batch starts with 30 birds sixty days ago, and the dose covers all 30, so no part of the
    // batch is left untreated.
    farm["batchRecords"] = json::array({{{"id", "br_in"}, {"batchId", "b_flock"}, {"type", "birth"},
                                         {"date", dayFromToday(-60)}, {"count", 30}, {"deleted", false}},
                                        flockDose});
    storeDocument(farm.dump());
    launch();
    const json seen = drive("readTheEggList");
    ASSERT_TRUE(seen.contains("out")) << seen;
    EXPECT_EQ(seen["listHeads"]["cut"], json::array()) << seen["listHeads"];
    EXPECT_EQ(seen["listHeads"]["aligned"], true) << seen["listHeads"];
    EXPECT_NE(seen["listHeads"]["titles"].dump().find("Eggs clear from"), std::string::npos) << seen["listHeads"];
    // The order matters too: "Because of" appears twice, once after each clear-from column. Milk
    // has no column because `milkSoldFor` is still empty here.
    EXPECT_EQ(seen["batchHeads"], json::array({"Batch", "Species", "Meat clear from", "Because of", "Eggs clear from",
                                          "Because of"})) << "no milk sold here: " << seen;
    EXPECT_NE(seen["batchRow"].get<std::string>().find("Wormer"), std::string::npos) << seen;
    ASSERT_EQ(seen["out"].size(), 2u) << seen;
    EXPECT_NE(seen["out"][0].get<std::string>().find("Pip"), std::string::npos) << seen;
    // The batch is looked for by its mark because its name is blank. The hen is expected first and
    // the batch second.
    EXPECT_NE(seen["out"][1].get<std::string>().find("Shed 2"), std::string::npos) << seen;
    EXPECT_NE(seen["out"][1].get<std::string>().find("Wormer"), std::string::npos) << seen;
    EXPECT_EQ(seen["fit"].size(), 1u) << seen;
    // The printed totals must agree with the lists on screen: Pip and Shed 2 make two kept back,
    // and the undosed Dot makes one that may be sold.
    EXPECT_NE(seen["printed"].get<std::string>().find("Keep back the eggs (2)"), std::string::npos) << seen;
    EXPECT_NE(seen["printed"].get<std::string>().find("Eggs may be sold (1)"), std::string::npos) << seen;
}

}  // namespace
}  // namespace orvane::test_support
