// Milk for people on a dairy, on the real page in the real host: a cow given a pour-on not for
// milking animals has her milk held until the farmer records the vet's direction from the card;
// then the card, the tanker list and the printed card count from it, and the direction marked
// entered in error holds her milk again. A dry-cow tube's label, entered once in the medicines,
// is the period her treatment starts with.
#include <string>

#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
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

class MilkReleaseGui : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        serveFolder(ORVANE_WEB_APP_FOLDER);
    }

    json documentOnDisk() {
        const auto text = readWholeFile(store->documentPath());
        return text ? json::parse(*text, nullptr, false) : json();
    }
};

TEST_F(MilkReleaseGui, TheVetsDirectionRecordedFromTheCardClearsTheMilkThereOnTheTankerListAndOnPaper) {
    storeDocument(dairyWithAPourOn().dump());
    launch();
    const std::string clearDay = dayFromToday(3);
    const json seen = inPage(pageDriver() + "const clearDay = '" + clearDay + "', dayBefore = '" + dayFromToday(2) +
                             "';\n" + R"JS(
        await registerReady();
        const app = window.__kvApp;
        const notice = () => text(document.querySelector('#view .notice.warn'));
        app.show('animal', { animalId: 'a_nell' });
        await until(() => document.querySelector('#view table.records'), "Nell's card");
        const held = notice();
        buttonNamed(document.querySelector('#view table.records'), 'Milk clear…').click();
        const form = await until(() => openDialog() && openDialog().querySelector('[name=vet]') && openDialog(),
          'the milk clear form');
        buttonNamed(form, 'Record').click();
        const refused = text(await until(() => text(form.querySelector('.form-errors')) && form, 'the refusal'));
        await submitDialog([['Milk clear from', clearDay], ['Milking', 'morning'], ['Vet', 'Ann Vet']], 'Record');
        const released = await until(() => notice().includes('milk clear from') && notice(), 'the card again');
        const printedCard = app.controller.printDocument().html;

        buttonNamed(document.querySelector('nav.sidebar'), 'Milk at a milking').click();
        const tanker = await until(() => document.querySelector('#view .tanker-list h2') &&
          document.querySelector('#view .tanker-list'), 'the tanker list');
        const at = async (day) => {
          type(document.querySelector('#view [name=tankerDay]'), day);
          choose(document.querySelector('#view [name=tankerMilking]'), 'morning');
          await until(() => text(tanker.querySelector('h2')).includes('morning milking'), 'the list for ' + day);
          return { out: [...tanker.querySelectorAll('.tanker-out tbody tr')].map(text),
            fit: [...tanker.querySelectorAll('.tanker-in li')].map(text) };
        };
        const before = await at(dayBefore);
        const printedTanker = app.controller.printDocument().html;
        const onTheDay = await at(clearDay);

        app.show('animal', { animalId: 'a_nell' });
        const direction = await until(() => [...document.querySelectorAll('#view table.records tbody tr')]
          .find((tr) => text(tr).includes('as Ann Vet directed') && !text(tr).startsWith('Treatment')), 'the direction');
        buttonNamed(direction, 'Entered in error').click();
        const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the question');
        buttonNamed(ask, 'Mark it entered in error').click();
        const heldAgain = await until(() => notice().includes('milk held until the vet says') && notice(), 'the milk held again');
        return { held, refused, released, printedCard, before, printedTanker, onTheDay, heldAgain,
          flushed: await window.kvFlushNow() };
    )JS");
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
    const json seen = inPage(pageDriver() + R"JS(
        await registerReady();
        const nav = document.querySelector('nav.sidebar');
        buttonNamed(nav, 'Medicines').click();
        buttonNamed(await until(() => document.querySelector('#view .toolbar'), 'the medicines'), 'Add a medicine…').click();
        const form = await until(() => openDialog() && openDialog().querySelector('.medicine-periods') && openDialog(),
          'the medicine form');
        const input = (label) => form.querySelector(`[aria-label="${label}"]`);
        type(byLabel(form, 'Name'), 'Dry-cow tubes');
        type(input('Cattle: meat withdrawal'), '28');
        type(input('Cattle: milk withdrawal'), '96');
        choose(input('Cattle: milk withdrawal unit'), 'hours');
        const daysBefore = input('Cattle: milk at least days after the treatment').disabled;
        input('Cattle: milk counted from calving').click();
        type(input('Cattle: milk at least days after the treatment'), '58');
        await submitDialog([], 'Save');
        const listed = text(await until(() => [...document.querySelectorAll('#view tr')]
          .find((tr) => text(tr).includes('Dry-cow tubes')), 'the medicine listed'));

        window.__kvApp.show('animal', { animalId: 'a_nell' });
        const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "Nell's card");
        type(addRecord, 'treatment');
        const given = await until(openDialog, 'the treatment form');
        choose(byLabel(given, 'Medicine'), 'Dry-cow tubes');
        const dryCow = byLabel(given, 'Dry-cow therapy: milk counted from calving, and at least');
        const started = { ticked: dryCow.checked, days: given.querySelector('[name=dryCowDays]').value,
          hours: byLabel(given, 'Milk withdrawal').value };
        const clear = text(given.querySelector('.clear-dates'));
        await submitDialog([], 'Record');
        return { daysBefore, listed, started, clear, flushed: await window.kvFlushNow() };
    )JS");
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
