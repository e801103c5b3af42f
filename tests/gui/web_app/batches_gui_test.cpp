// A pig unit's weaners kept as batches on the real page in the real host: a back-dated death that
// would leave a later day below nought is refused, a record is marked entered in error from the
// batch's card (and a mark refused that would leave a later day short), and a batch's treatment,
// a course in feed cleared from its last day, is in the medicine book on screen and in its CSV.
#include <string>

#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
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

class BatchesGui : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        serveFolder(ORVANE_WEB_APP_FOLDER);
        storeDocument(pigUnit().dump());
        launch();
    }

    json drive(const std::string& body) {
        return inPage(pageDriver() + R"JS(
            const openCard = async () => {
              await until(() => document.querySelector('#view > *'), 'the first screen');
              buttonNamed(document.querySelector('nav.sidebar'), 'Batches').click();
              const table = await until(() => document.querySelector('#view .batches-table'), 'the batches');
              buttonNamed(table, 'UK 123456').click();
              return until(() => openDialog() && openDialog().querySelector('.batch-ledger') && openDialog(), 'the card');
            };
            const ledger = () => [...openDialog().querySelectorAll('.batch-ledger tbody tr')]
              .map((tr) => [...tr.cells].slice(0, 4).map(text));
            const refusal = async (fields, submit) => {
              try { await submitDialog(fields, submit); } catch (e) { return e.message; }
              return 'accepted';
            };
        )JS" + body);
    }

    void restart() {
        host.reset();
        firstLoads = 0;
        launch();
    }

    json documentOnDisk() {
        const auto text = readWholeFile(store->documentPath());
        return text ? json::parse(*text, nullptr, false) : json();
    }
};

TEST_F(BatchesGui, ABackDatedDeathIsRefusedAndARecordMarkedInErrorRestoresTheCount) {
    const auto done = drive(R"JS(
        const card = await openCard();
        const before = ledger();
        buttonNamed(card, 'Add a record…').click();
        const form = await until(() => openDialog() !== card && openDialog(), 'the record form');
        const startsEmpty = byLabel(form, 'How many').value;
        const died = await refusal([['What happened', 'Died'], ['Date', '10/12/2026'], ['How many', '25']], 'Record');
        buttonNamed(form, 'Cancel').click();
        await until(() => openDialog() === card, 'back on the card');

        // The birth cannot go: every day after it would be below nought.
        const mark = async (row) => {
          buttonNamed(card.querySelectorAll('.batch-ledger tbody tr')[row], 'Entered in error').click();
          const ask = await until(() => openDialog() !== card && openDialog(), 'the question');
          buttonNamed(ask, 'Mark it entered in error').click();
          await until(() => openDialog() === card, 'back on the card');
        };
        await mark(0);
        const birthRefused = await until(() => text(card.querySelector('.form-errors')), 'the refusal');
        await mark(1);
        await until(() => ledger().length === 2, 'the death gone from the card');
        const after = ledger();
        const strayNull = /null|undefined/.test(text(card));
        const flushed = await window.kvFlushNow();
        buttonNamed(card, 'Close').click();
        return { before, startsEmpty, died, birthRefused, after, flushed, strayNull,
                 today: text(document.querySelector('#view .batches-table tbody td:nth-child(3)')) };
    )JS");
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
    const auto done = drive(R"JS(
        catchPosts();
        const card = await openCard();
        buttonNamed(card, 'Add a record…').click();
        await until(() => openDialog() !== card && openDialog(), 'the record form');
        const treated = await refusal([['What happened', 'Treated'], ['Date', '21/12/2026'], ['How many', '5250'],
                                       ['Medicine', 'Pen & Strep']], 'Record');
        const form = openDialog();
        // Seven days in the feed, from 21 to 27 Dec: the withdrawal runs from the last day.
        await submitDialog([['How many', '20'], ['Dose', '4'], ['Unit', 'kg'], ['Route', 'In feed'],
                            ['Date of the last dose given', '27/12/2026'], ['Reason', 'Strep'], ['Given by', 'Huw'],
                            ['The dose is', 'For the whole batch (in feed or water)']], 'Record');
        buttonNamed(card, 'Close').click();

        buttonNamed(document.querySelector('nav.sidebar'), 'Medicine book').click();
        const row = await until(() => document.querySelector('#view .book-table .vrow'), 'the book');
        const shown = text(row);
        buttonNamed(document.getElementById('view'), 'Export CSV').click();
        const save = await until(() => window.__posted.find((m) => m.action === 'save'), 'the CSV');

        buttonNamed(document.querySelector('nav.sidebar'), 'Records').click();
        const whose = await until(() => document.querySelector('#view select[aria-label="Whose records"]'), 'records');
        choose(whose, 'Batch UK 123456');
        await until(() => /4 records/.test(text(document.querySelector('#view .count'))), 'the batch\'s records');
        return { treated, formWasOpen: !!form, shown, csv: save.content,
                 records: text(document.querySelector('#view .count')), flushed: await window.kvFlushNow() };
    )JS");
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
    const auto done = drive(R"JS(
        await registerReady();
        buttonNamed(document, 'Add a record…').click();
        const birth = await until(openDialog, 'the record form');
        choose(byLabel(birth, 'Record'), 'Birth');
        await pick(byLabel(birth, 'Animals'), 'Mabel');
        const kept = byLabel(birth, 'The young are');
        const keptAs = kept.options[kept.selectedIndex].textContent;
        const numberBorn = byLabel(birth, 'Number born').options.length;
        await submitDialog([['Born alive', '14'], ['Born dead', '1']], 'Record');

        const todayTotal = async () => {
          buttonNamed(document.querySelector('nav.sidebar'), 'Today').click();
          return text(await until(() => document.querySelector('#view .today-counts h2'), 'Today\'s counts'));
        };
        const before = await todayTotal();
        const card = await openCard();
        buttonNamed(card, 'Add a record…').click();
        const form = await until(() => openDialog() !== card && openDialog(), 'the record form');
        choose(byLabel(form, 'What happened'), 'Weaned into the batch');
        const litter = await until(() => form.querySelector('input[name=litterIds]'), 'the litter');
        const offered = text(litter.parentElement);
        litter.click();
        await submitDialog([['How many', '14']], 'Record');
        const ledgerAfter = ledger().at(-1);
        buttonNamed(card, 'Close').click();
        return { keptAs, numberBorn, before, after: await todayTotal(), offered, ledgerAfter,
                 flushed: await window.kvFlushNow() };
    )JS");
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
    const auto typed = drive(R"JS(
        const card = await openCard();
        buttonNamed(card, 'Add a record…').click();
        const form = await until(() => openDialog() !== card && openDialog(), 'the record form');
        choose(byLabel(form, 'What happened'), 'Died');
        type(byLabel(form, 'How many'), '3');
        type(byLabel(form, 'Cause'), 'Tail biting');
        return true;
    )JS");
    ASSERT_EQ(typed, true) << typed;
    bool flushed = false;
    host->flush([&] { flushed = true; });
    ASSERT_TRUE(runUntil([&] { return flushed; }));
    const auto kept = readWholeFile(store->formDraftPath());
    ASSERT_TRUE(kept) << "no draft";
    EXPECT_NE(kept->find("Tail biting"), std::string::npos) << *kept;

    restart();
    const auto offered = drive(R"JS(
        const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the offer');
        const question = text(ask.querySelector('h2'));
        buttonNamed(ask, 'Carry on').click();
        const form = await until(() => { const d = openDialog(); return d && d.querySelector('[name=cause]') && d; },
                                 'the form again');
        const values = ['What happened', 'How many', 'Cause'].map((l) => byLabel(form, l).value);
        await submitDialog([], 'Record');
        return { question, values, flushed: await window.kvFlushNow() };
    )JS");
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
