// A pig unit's weaners kept as batches on the real page in the real host: a back-dated death that
// would leave a later day below nought is refused, a record is marked entered in error from the
// batch's card (and a mark refused that would leave a later day short), and a batch's treatment,
// a course in feed cleared from its last day, is in the medicine book on screen and in its CSV.
#include <string>
#include <string_view>

#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/main_loop.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

json batchRecord(const char* id, const char* type, const char* date, int count, const json& more = json::object()) {
    json r = {{"id", id}, {"batchId", "b_pen4"}, {"type", type}, {"date", date}, {"count", count},
              {"deleted", false}, {"createdAt", std::string(date) + "T08:00:00Z"}};
    r.update(more);
    return r;
}

// Pen 4's weaners: 52 born on 10 Nov, 2 died on 15 Dec, 30 moved off on 20 Dec; and Mabel, a sow.
json pigUnit() {
    return json{{"schemaVersion", 2},
                {"farm", {{"name", "Home Farm"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}, {"keptSpecies", {"Pigs"}}}},
                {"locations", json::array()},
                {"groups", json::array()},
                {"medicines", {{{"id", "m_pen"}, {"name", "Pen & Strep"}, {"meatDays", 23}, {"milkDays", 0},
                                {"doseUnit", "ml"}}}},
                {"animals", {{{"id", "a_mabel"}, {"officialTag", "AB1234 001"}, {"name", "Mabel"}, {"species", "Pigs"},
                              {"sex", "female"}, {"status", "active"}, {"onFarm", true}, {"photoIds", json::array()}}}},
                {"records", json::array()},
                {"photos", json::array()},
                {"batches", {{{"id", "b_pen4"}, {"species", "Pigs"}, {"mark", "UK 123456"}, {"name", "Pen 4"}}}},
                {"batchRecords",
                 {batchRecord("br_born", "birth", "2026-11-10", 52),
                  batchRecord("br_died", "death", "2026-12-15", 2, {{"cause", "Strep"}}),
                  batchRecord("br_off", "movement", "2026-12-20", 30,
                              {{"direction", "off"}, {"holding", "12/345/6789"}})}}};
}

class BatchesGui : public FarmAppGui {
protected:
    BatchesGui() : FarmAppGui("batches_page.js") {}
    void SetUp() override {
        FarmAppGui::SetUp();
        storeDocument(pigUnit().dump());
        launch();
    }
};

TEST_F(BatchesGui, ABackDatedDeathIsRefusedAndARecordMarkedInErrorRestoresTheCount) {
    const auto done = drive("refuseABackDatedDeathThenMarkARecordInError");
    EXPECT_EQ(done["before"], (json{{"10 Nov 2026", "Born", "52", "52"}, {"15 Dec 2026", "Died", "2", "50"},
                                    {"20 Dec 2026", "Moved off", "30", "20"}}))
        << done;
    EXPECT_EQ(done["startsEmpty"], "") << "How many is never prefilled with the whole batch";
    EXPECT_EQ(done["died"],
              "the form refused: On 20 Dec 2026 the batch would hold -5: no more can leave than it holds that day.")
        << done;
    EXPECT_EQ(done["birthRefused"],
              "On 15 Dec 2026 the batch would hold -2: no more can leave than it holds that day.")
        << done;
    EXPECT_EQ(done["after"], (json{{"10 Nov 2026", "Born", "52", "52"}, {"20 Dec 2026", "Moved off", "30", "22"}}))
        << done;
    EXPECT_EQ(done["today"], "22") << done;
    EXPECT_EQ(done["strayNull"], false) << "the card redrawn without a conflict shows no stray null";
    EXPECT_EQ(done["flushed"], true);
    const json saved = documentOnDisk();
    ASSERT_EQ(saved["batchRecords"].size(), 3u) << "nothing removed: " << saved;
    EXPECT_EQ(saved["batchRecords"][0]["deleted"], false);
    EXPECT_EQ(saved["batchRecords"][1]["deleted"], true);
}

TEST_F(BatchesGui, ACourseInFeedClearsFromItsLastDayAndIsInTheMedicineBookItsCsvAndTheRecords) {
    const auto done = drive("recordACourseInFeedAndReadTheBook");
    EXPECT_EQ(done["treated"], "the form refused: The batch holds 20 on 21 Dec 2026, fewer than 5250.") << done;
    const std::string shown = done["shown"];
    EXPECT_NE(shown.find("20 Pigs, batch UK 123456"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Pen & Strep"), std::string::npos) << shown;
    const std::string csv = done["csv"];
    EXPECT_NE(csv.find("Head"), std::string::npos) << csv;
    EXPECT_NE(csv.find("2026-12-21,2026-12-27,UK 123456,,,Pen 4,Pigs,\"20 Pigs, batch UK 123456\",20,Treatment,Pen & Strep"), std::string::npos) << csv;
    EXPECT_EQ(done["records"], "4 records") << done;
    ASSERT_EQ(done["flushed"], true);
    const json saved = documentOnDisk();
    ASSERT_EQ(saved["batchRecords"].size(), 4u) << saved;
    const json& course = saved["batchRecords"][3];
    EXPECT_EQ(course["type"], "treatment");
    EXPECT_EQ(course["count"], 20);
    EXPECT_EQ(course["lastDoseDate"], "2026-12-27");
    EXPECT_EQ(course["meatClearDate"], "2027-01-19") << "23 days from the last day of the course, not the first";
    EXPECT_EQ(course["dosePer"], "batch");
    EXPECT_EQ(course["route"], "In feed");
    EXPECT_EQ(course["givenBy"], "Huw");
}

// Mabel farrows 14 alive and 1 dead, kept as counts on her; weaned into pen 4, the piglets are
// the batch's from that day, and Today's total stays as it was.
TEST_F(BatchesGui, AFourteenPigletLitterWeanedIntoABatchLeavesTodaysTotalAsItWas) {
    const auto done = drive("weanALitterIntoABatch");
    EXPECT_EQ(done["keptAs"], "Counted on the dam, as a litter") << done;
    EXPECT_EQ(done["numberBorn"], 20) << "a sow has 10 to 14";
    EXPECT_EQ(done["before"], "On the farm now: 35 head, 34 of them in batches and litters") << done;
    EXPECT_EQ(done["after"], done["before"]) << "no piglet counted twice";
    EXPECT_NE(done["offered"].get<std::string>().find("14 born"), std::string::npos) << done;
    EXPECT_EQ(done["ledgerAfter"][1], "Weaned into the batch") << done;
    EXPECT_EQ(done["ledgerAfter"][3], "34") << done;
    ASSERT_EQ(done["flushed"], true);
    const json saved = documentOnDisk();
    EXPECT_EQ(saved["animals"].size(), 1u) << "no piglet is registered";
    ASSERT_EQ(saved["records"].size(), 1u) << saved;
    const json& birth = saved["records"][0];
    EXPECT_EQ(birth["bornAlive"], 14);
    EXPECT_EQ(birth["bornDead"], 1);
    const json& weaning = saved["batchRecords"].back();
    EXPECT_EQ(weaning["type"], "weaning");
    EXPECT_EQ(weaning["count"], 14);
    EXPECT_EQ(weaning["litterIds"], (json{birth["id"]}));
}

// A half-typed batch record is kept as a draft at quit and offered back, as an animal's form is.
TEST_F(BatchesGui, AHalfTypedBatchRecordIsKeptAtQuitAndOfferedBack) {
    const auto typed = drive("typeHalfABatchRecord");
    ASSERT_EQ(typed, true) << typed;
    bool flushed = false;
    host->flush([&] { flushed = true; });
    ASSERT_TRUE(runUntil([&] { return flushed; }));
    const auto kept = readWholeFile(store->formDraftPath());
    ASSERT_TRUE(kept) << "no draft";
    EXPECT_NE(kept->find("Tail biting"), std::string::npos) << *kept;

    restart();
    const auto offered = drive("readTheOfferedBatchRecord");
    EXPECT_EQ(offered["question"], "You were editing a record for the batch UK 123456 when the app closed: carry on?")
        << offered;
    EXPECT_EQ(offered["values"], (json{"death", "3", "Tail biting"})) << offered;
    ASSERT_EQ(offered["flushed"], true);
    const json saved = documentOnDisk();
    EXPECT_EQ(saved["batchRecords"].back()["cause"], "Tail biting") << saved;
    EXPECT_EQ(saved["batchRecords"].back()["count"], 3);
}

}  // namespace
}  // namespace orvane::test_support
