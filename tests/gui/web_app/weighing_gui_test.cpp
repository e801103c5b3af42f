// A weigh crate's list pasted into "Weigh a group" on real WebKitGTK: 300 lambs in the order they
// crossed, each line an electronic tag, a tab and the weight, give each lamb its own weight on
// disk; the preview names a line for no animal and a lamb weighed twice before anything is
// saved; an unlikely weight is asked about and an impossible one left out; the weighing's undo
// leaves the stored animals and records as they were; and a stick
// reader's list selects its lambs on the register, naming the tag it holds that no lamb has.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "store/whole_file.h"
#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

constexpr int kLambs = 300;

std::string eidOf(int lamb) {
    std::string number = std::to_string(lamb);
    return "826 0123456" + std::string(5 - number.size(), '0') + number;
}

// A weight of its own for each lamb (in tenths of a kg, so that two lambs' weights differ).
double weightOf(int lamb) { return 18.0 + lamb * 0.1; }

json flock() {
    json animals = json::array();
    for (int lamb = 0; lamb < kLambs; ++lamb) {
        animals.push_back({{"id", "a_" + std::to_string(lamb)}, {"electronicTag", eidOf(lamb)},
                           {"managementTag", ""}, {"officialTag", ""}, {"species", "Sheep"}, {"sex", "male"},
                           {"birthDate", "2026-03-01"}, {"origin", "born"}, {"status", "active"}, {"onFarm", true},
                           {"photoIds", json::array()}});
    }
    return json{{"schemaVersion", 2},
                {"farm", {{"name", "Cae Mawr"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}, {"setupDone", true},
                              {"dateOrder", "dmy"}}},
                {"locations", json::array()}, {"groups", json::array()}, {"medicines", json::array()},
                {"animals", animals}, {"records", json::array()}, {"photos", json::array()}};
}

// The lambs in the order they crossed the crate: never the register's order.
std::string crateList() {
    std::string list;
    for (int step = 0; step < kLambs; ++step) {
        const int lamb = (step * 7 + 11) % kLambs;
        std::string eid = eidOf(lamb);
        eid.erase(3, 1);  // the reader gives the 15 digits run together
        char kg[16];
        std::snprintf(kg, sizeof kg, "%.1f", weightOf(lamb));
        list += eid + "\t" + kg + "\n";
    }
    return list;
}

class WeighingGui : public FarmAppGui {
protected:
    WeighingGui() : FarmAppGui("weighing_page.js") {}
};

TEST_F(WeighingGui, ThreeHundredLambsFromTheCrateEachGetTheirOwnWeightAndUndoPutsThemBack) {
    storeDocument(flock().dump());
    launch();
    const json before = documentOnDisk();
    const json weighed = drive("recordThePastedWeights", json::array({crateList()}));
    ASSERT_TRUE(weighed.is_object()) << weighed;
    EXPECT_EQ(weighed["summary"], "300 of 300 lines to record.");
    EXPECT_EQ(weighed["shown"], kLambs);

    const json doc = documentOnDisk();
    std::map<std::string, double> kgOf;
    for (const auto& record : doc["records"]) {
        if (record["type"] == "weight") kgOf[record["animalId"].get<std::string>()] = record["weightKg"].get<double>();
    }
    ASSERT_EQ(kgOf.size(), static_cast<size_t>(kLambs));
    int own = 0;
    for (int lamb = 0; lamb < kLambs; ++lamb) {
        const double kg = kgOf["a_" + std::to_string(lamb)];
        if (kg > weightOf(lamb) - 0.01 && kg < weightOf(lamb) + 0.01) ++own;
        else ADD_FAILURE() << "lamb " << lamb << " got " << kg << " kg, not " << weightOf(lamb);
    }
    EXPECT_EQ(own, kLambs);

    // Edit > Undo asks the page (window.kvUndo) first: in a field it is left to undo the typing.
    const json undone = drive("undoTheWeighing");
    EXPECT_EQ(undone, json({{"offered", true}, {"inField", false}, {"outside", true}, {"again", false}}));
    const json after = documentOnDisk();
    EXPECT_EQ(after["animals"], before["animals"]);
    EXPECT_EQ(after["records"], before["records"]);
}

TEST_F(WeighingGui, AnUnknownTagAndALambWeighedTwiceAreShownBeforeAnythingIsSaved) {
    storeDocument(flock().dump());
    launch();
    const std::string list = "EID\tkg\n826012345600001\t31.5\n826099999999999\t29\n826 012345600001\t30\n";
    const json preview = drive("readThePastedProblems", json::array({list}));
    EXPECT_EQ(preview["summary"], "1 of 3 lines to record; 2 not recorded (listed below).") << preview;
    EXPECT_EQ(preview["problems"],
              json::array({"3 | 826099999999999 29 | No animal on the register has the tag \"826099999999999\".",
                           "4 | 826 012345600001 30 | The same animal as line 2."}))
        << preview;
    EXPECT_EQ(preview["open"], true);
    EXPECT_EQ(documentOnDisk()["records"], json::array()) << "nothing is saved before the farmer records it";

    // The tag not found becomes a new lamb through "Add several", and its line is matched at once.
    const json added = drive("addAnUnknownTagAndATwiceWeighedLamb");
    EXPECT_EQ(added["tags"], "826099999999999") << added;
    EXPECT_EQ(added["summary"], "2 of 3 lines to record; 1 not recorded (listed below).") << added;
}

TEST_F(WeighingGui, AnUnlikelyWeightIsAskedAboutAndAnImpossibleOneIsNotRecorded) {
    storeDocument(flock().dump());
    launch();
    // Lamb 5 on its fourth day at 15 kg (unlikely for a newborn), lamb 6 at 250 kg (no sheep weighs that).
    const std::string list = "EID\tkg\tDate\n826012345600005\t15\t05/03/2026\n826012345600006\t250\t05/03/2026\n";
    const json asked = drive("recordAnUnlikelyWeightAsItIs", json::array({list}));
    EXPECT_EQ(asked["question"], "15 kg for 826 012345600005, newborn, is unlikely: newborn sheep weigh 10 kg or less.")
        << asked;
    EXPECT_EQ(asked["refusal"], "250 kg is more than any of the sheep weighs (200 kg at most): check the weight of "
                                "826 012345600006.") << asked;
    EXPECT_NE(asked["first"].get<std::string>().find("Record these weights as they are"), std::string::npos) << asked;
    const json records = documentOnDisk()["records"];
    ASSERT_EQ(records.size(), 1u) << records;
    EXPECT_EQ(records[0]["animalId"], "a_5");
    EXPECT_EQ(records[0]["date"], "2026-03-05") << "the line's own date";
    EXPECT_EQ(records[0]["weightKg"], 15);
}

TEST_F(WeighingGui, AStickReadersListSelectsItsLambsOnTheRegisterAndNamesTheTagNotFound) {
    storeDocument(flock().dump());
    launch();
    const json picked = drive("pickTheStickReadersLambs");
    EXPECT_EQ(picked["button"], "Record for 2 selected…") << picked;
    EXPECT_EQ(picked["told"], "2 animals selected from the list. Not found on the register: 826012345699999.")
        << picked;
}

}  // namespace
}  // namespace orvane::test_support
