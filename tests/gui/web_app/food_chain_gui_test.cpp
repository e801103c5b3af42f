// What may leave the farm for food, on the real page in the real host: a farm that sells no milk
// shows no milk withdrawal, and a pony out of the food chain for good is asked about when it is
// sold for slaughter.
#include <string>

#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "tests/support/gtk/main_loop.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

json animal(const std::string& id, const std::string& tag, const std::string& name, const std::string& species) {
    return {{"id", id}, {"officialTag", tag}, {"managementTag", ""}, {"electronicTag", ""}, {"name", name},
            {"species", species}, {"sex", "female"}, {"status", "active"}, {"onFarm", true},
            {"photoIds", json::array()}};
}

json pourOn(const std::string& id, const std::string& animalId, const std::string& day) {
    return {{"id", id}, {"type", "treatment"}, {"animalId", animalId}, {"date", day}, {"medicine", "Pour-on"},
            {"meatDays", 60}, {"milkDays", 0}, {"notForMilk", true}, {"deleted", false},
            {"photoIds", json::array()}, {"createdAt", day + "T09:00:00Z"}};
}

// A suckler cow and a pony given the same pour-on last week; the farm milks no one.
json beefFarmWithAPony(const std::string& lastWeek) {
    json pony = animal("a_pony", "", "Bramble", "Horses");
    pony["neverForFood"] = {{"reason", "passport"}, {"date", lastWeek}};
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

class FoodChainGui : public FarmWebViewHarness {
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

TEST_F(FoodChainGui, AFarmThatSellsNoMilkShowsOnlyMeatAndTickingCattleBringsTheirMilkBack) {
    storeDocument(beefFarmWithAPony(dayFromToday(-7)).dump());
    launch();
    const json seen = inPage(pageDriver() + R"JS(
        await registerReady();
        const app = window.__kvApp;
        app.show('withdrawal');
        const list = await until(() => document.querySelector('#view .withdrawal-table .vrow') &&
          document.querySelector('#view .withdrawal-table'), 'the withdrawal list');
        const before = { heads: [...list.querySelectorAll('[role=columnheader]')].map(text),
          rows: list.querySelectorAll('.vrow').length, body: text(list) };
        app.show('farm');
        const panel = await until(() => document.querySelector('#view form.milking-settings'), 'the milkings');
        byLabel(panel, 'Cattle').click();
        buttonNamed(panel, 'Save the milkings').click();
        await until(() => text(panel).includes('Milkings updated.'), 'the milkings saved');
        app.show('withdrawal');
        const after = text(await until(() => document.querySelector('#view .withdrawal-table .vrow') &&
          document.querySelector('#view .withdrawal-table'), 'the list again'));
        return { before, after, flushed: await window.kvFlushNow() };
    )JS");
    ASSERT_TRUE(seen.contains("before")) << seen;
    const std::string heads = seen["before"]["heads"].dump();
    EXPECT_EQ(heads.find("Milk"), std::string::npos) << heads;
    EXPECT_NE(heads.find("Meat clear from"), std::string::npos) << heads;
    EXPECT_EQ(seen["before"]["rows"], 1) << "the pony is out of the food chain, not waiting: " << seen;
    EXPECT_NE(seen["before"]["body"].get<std::string>().find("Nell"), std::string::npos) << seen;
    EXPECT_NE(seen["after"].get<std::string>().find("not for milk"), std::string::npos) << seen;
    EXPECT_EQ(seen["flushed"], true);
    EXPECT_EQ(documentOnDisk()["settings"]["milkSoldFor"], json::array({"cattle"}));
}

TEST_F(FoodChainGui, APonyNeverForFoodSoldForSlaughterIsAskedAboutAndGoingBackRecordsNothing) {
    storeDocument(beefFarmWithAPony(dayFromToday(-7)).dump());
    launch();
    const json asked = inPage(pageDriver() + R"JS(
        await registerReady();
        window.__kvApp.show('animal', { animalId: 'a_pony' });
        const card = await until(() => document.querySelector('#view .notice.never-for-food'), "Bramble's card");
        const notice = text(card);
        const addRecord = document.querySelector('#view select[aria-label="Add a record"]');
        type(addRecord, 'sale');
        const sale = await until(() => openDialog() && openDialog().querySelector('[name=buyer]') && openDialog(),
          'the sale form');
        type(byLabel(sale, 'Buyer'), 'Abattoir');
        byLabel(sale, 'For slaughter (goes into the food chain)').click();
        buttonNamed(sale, 'Record').click();
        const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the food chain question');
        const question = { title: text(ask.querySelector('h2')), body: text(ask), focused: text(document.activeElement) };
        buttonNamed(ask, 'Go back, record nothing').click();
        await until(() => !ask.isConnected, 'the question to close');
        const stillOpen = sale.isConnected;
        byLabel(sale, 'For slaughter (goes into the food chain)').click();
        await submitDialog([], 'Record');
        return { notice, question, stillOpen, flushed: await window.kvFlushNow() };
    )JS");
    ASSERT_TRUE(asked.contains("question")) << asked;
    EXPECT_NE(asked["notice"].get<std::string>().find("Never for food"), std::string::npos) << asked;
    EXPECT_EQ(asked["question"]["title"], "This animal is never for food") << asked;
    EXPECT_NE(asked["question"]["body"].get<std::string>().find("passport"), std::string::npos) << asked;
    EXPECT_EQ(asked["question"]["focused"], "Go back, record nothing") << "Enter keeps the pony";
    EXPECT_EQ(asked["stillOpen"], true);
    EXPECT_EQ(asked["flushed"], true);

    // Sold as a riding pony instead, not for slaughter: recorded without the question.
    const json saved = documentOnDisk();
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
    const json kept = inPage(pageDriver() + R"JS(
        await registerReady();
        const app = window.__kvApp;
        app.show('animal', { animalId: 'a_cow' });
        const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "Nell's card");
        type(addRecord, 'sale');
        const sale = await until(() => openDialog() && openDialog().querySelector('[name=buyer]') && openDialog(),
          'the sale form');
        type(byLabel(sale, 'Buyer'), 'Welshpool mart');
        buttonNamed(sale, 'Record').click();
        const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the withdrawal question');
        buttonNamed(ask, 'Record the sale anyway').click();
        await until(() => !sale.isConnected, 'the sale form to close');
        const card = await until(() => [...document.querySelectorAll('#view table.records tr')].map(text)
          .find((t) => t.includes('Welshpool mart')), 'the sale on the card');
        buttonNamed(document, 'Reports').click();
        choose(await until(() => document.getElementById('report-kind'), 'the reports'), 'Movements and changes over a period');
        choose(document.getElementById('report-period'), 'Chosen dates…');
        type(document.querySelector('input[aria-label="From"]'), app.farm.today);
        type(document.querySelector('input[aria-label="To"]'), app.farm.today);
        await until(() => text(document.querySelector('.report-output')).includes('Welshpool'), 'the movements');
        const printed = app.controller.printDocument().html;
        return { card, printed, flushed: await window.kvFlushNow() };
    )JS");
    ASSERT_TRUE(kept.contains("card")) << kept;
    EXPECT_NE(kept["card"].get<std::string>().find("not clear when it left: meat clear from"), std::string::npos) << kept;
    EXPECT_NE(kept["printed"].get<std::string>().find("UK 100001 00001: not clear when it left: meat clear from"),
              std::string::npos) << kept["printed"];
    EXPECT_EQ(kept["flushed"], true);

    const json saved = documentOnDisk();
    bool found = false;
    for (const auto& r : saved["records"]) {
        if (r["type"] != "sale") continue;
        found = true;
        EXPECT_EQ(r["notClearOnLeaving"]["meat"], dayFromToday(53)) << r;
        EXPECT_TRUE(r["notClearOnLeaving"]["milk"].is_null()) << "this farm sells no milk: " << r;
    }
    EXPECT_TRUE(found) << saved["records"];
}

TEST_F(FoodChainGui, ADryCowTubeHoldsHerMilkUntilHerCalvingIsRecorded) {
    json farm = beefFarmWithAPony(dayFromToday(-7));
    farm["settings"]["milkSoldFor"] = json::array({"cattle"});
    farm["records"] = json::array();
    storeDocument(farm.dump());
    launch();
    const json held = inPage(pageDriver() + R"JS(
        await registerReady();
        window.__kvApp.show('animal', { animalId: 'a_cow' });
        const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "Nell's card");
        type(addRecord, 'treatment');
        const form = await until(openDialog, 'the treatment form');
        choose(byLabel(form, 'Medicine'), 'Not on the list…');
        type(byLabel(form, 'Medicine name'), 'Dry-cow tubes');
        type(byLabel(form, 'Meat withdrawal'), '28');
        type(byLabel(form, 'Milk withdrawal'), '96');
        choose(form.querySelector('[name=milkPeriodUnit]'), 'hours');
        byLabel(form, 'Dry-cow therapy: milk counted from calving, and at least').click();
        type(form.querySelector('[name=dryCowDays]'), '58');
        const clear = text(form.querySelector('.clear-dates'));
        await submitDialog([], 'Record');
        const notice = text(await until(() => document.querySelector('#view .notice.warn'), 'the withdrawal notice'));
        return { clear, notice, flushed: await window.kvFlushNow() };
    )JS");
    ASSERT_TRUE(held.contains("notice")) << held;
    EXPECT_NE(held["clear"].get<std::string>().find("milk held until her calving"), std::string::npos) << held;
    EXPECT_NE(held["notice"].get<std::string>().find("milk held until her calving is recorded"), std::string::npos)
        << held;
    EXPECT_EQ(held["flushed"], true);
    const json saved = documentOnDisk();
    ASSERT_EQ(saved["records"].size(), 1u) << saved["records"];
    EXPECT_EQ(saved["records"][0]["periods"]["milk"],
              json({{"amount", 96}, {"unit", "hours"}, {"fromCalving", true}, {"atLeastDays", 58}}));
}

TEST_F(FoodChainGui, TheTankerListForTheNextMilkingKeepsOutTheCowInWithdrawalAndPrints) {
    json farm = beefFarmWithAPony(dayFromToday(-7));
    farm["settings"]["milkSoldFor"] = json::array({"cattle"});
    farm["animals"].push_back({{"id", "a_mair"}, {"officialTag", "UK 100001 00003"}, {"managementTag", ""},
                               {"electronicTag", ""}, {"name", "Mair"}, {"species", "Cattle"}, {"sex", "female"},
                               {"status", "active"}, {"onFarm", true}, {"photoIds", json::array()}});
    const std::string calved = dayFromToday(-30);
    for (const char* cow : {"a_cow", "a_mair"}) {
        farm["records"].push_back({{"id", std::string("b_") + cow}, {"type", "birth"}, {"animalId", cow},
                                   {"date", calved}, {"deleted", false}, {"photoIds", json::array()}});
    }
    storeDocument(farm.dump());
    launch();
    const json seen = inPage(pageDriver() + R"JS(
        await registerReady();
        buttonNamed(document.querySelector('nav.sidebar'), 'Milk at a milking').click();
        const list = await until(() => document.querySelector('#view .tanker-list h2') &&
          document.querySelector('#view .tanker-list'), 'the tanker list');
        return { out: [...list.querySelectorAll('.tanker-out tbody tr')].map(text),
          fit: [...list.querySelectorAll('.tanker-in li')].map(text),
          printed: window.__kvApp.controller.printDocument().html };
    )JS");
    ASSERT_TRUE(seen.contains("out")) << seen;
    ASSERT_EQ(seen["out"].size(), 1u) << seen;
    EXPECT_NE(seen["out"][0].get<std::string>().find("Nell"), std::string::npos) << seen;
    EXPECT_NE(seen["out"][0].get<std::string>().find("not for milk"), std::string::npos) << seen;
    EXPECT_EQ(seen["fit"], json::array({"Mair (UK 100001 00003)"})) << "the pony gives no milk for people: " << seen;
    EXPECT_NE(seen["printed"].get<std::string>().find("Keep out of the tank (1)"), std::string::npos) << seen;
}

// Hens kept one by one and a batch of layers: the eggs list for today keeps back the withdrawn
// ones with their clear day and prints; the batches in withdrawal show their eggs column.
TEST_F(FoodChainGui, TheEggListKeepsBackTheHenAndTheBatchInWithdrawalAndPrints) {
    json farm = beefFarmWithAPony(dayFromToday(-7));
    json hen = animal("a_hen", "", "Pip", "Hens");
    json clearHen = animal("a_hen2", "", "Dot", "Hens");
    farm["animals"] = json::array({hen, clearHen});
    const json wormer = {{"date", dayFromToday(-1)}, {"doseTime", "08:00"}, {"medicine", "Wormer"},
                         {"periods", {{"meat", nullptr}, {"milk", nullptr}, {"eggs", {{"amount", 7}, {"unit", "days"}}}}},
                         {"deleted", false}};
    json henDose = wormer;
    henDose.update({{"id", "r_hen"}, {"type", "treatment"}, {"animalId", "a_hen"}, {"photoIds", json::array()}});
    farm["records"] = json::array({henDose});
    farm["batches"] = json::array({{{"id", "b_flock"}, {"species", "Poultry"}, {"mark", "Shed 2"}, {"name", ""}}});
    json flockDose = wormer;
    flockDose.update({{"id", "br_dose"}, {"batchId", "b_flock"}, {"type", "treatment"}, {"count", 30}});
    farm["batchRecords"] = json::array({{{"id", "br_in"}, {"batchId", "b_flock"}, {"type", "birth"},
                                         {"date", dayFromToday(-60)}, {"count", 30}, {"deleted", false}},
                                        flockDose});
    storeDocument(farm.dump());
    launch();
    const json seen = inPage(pageDriver() + R"JS(
        await registerReady();
        const nav = document.querySelector('nav.sidebar');
        window.__kvApp.show('withdrawal');
        const batches = await until(() => document.querySelector('#view table.batch-withdrawal'), 'the batches');
        // The list's heads whole, and each row's cells under them, with the eggs column among them.
        const grid = document.querySelector('#view .withdrawal-table');
        const heads = [...grid.querySelectorAll('[role=columnheader]')];
        const lefts = (cells) => cells.map((c) => Math.round(c.getBoundingClientRect().left));
        const listHeads = { cut: heads.filter((c) => c.scrollWidth > c.clientWidth).map(text), titles: heads.map(text),
          aligned: JSON.stringify(lefts(heads)) ===
            JSON.stringify(lefts([...grid.querySelector('.vrow').querySelectorAll('.cell')])) };
        const batchHeads = [...batches.querySelectorAll('th')].map(text);
        const batchRow = text(batches.querySelector('tbody tr'));
        buttonNamed(nav, 'Eggs on a day').click();
        const eggs = await until(() => document.querySelector('#view .egg-list h2') &&
          document.querySelector('#view .egg-list'), 'the egg list');
        return { listHeads, batchHeads, batchRow, out: [...eggs.querySelectorAll('.eggs-out tbody tr')].map(text),
          fit: [...eggs.querySelectorAll('.eggs-in li')].map(text),
          printed: window.__kvApp.controller.printDocument().html };
    )JS");
    ASSERT_TRUE(seen.contains("out")) << seen;
    EXPECT_EQ(seen["listHeads"]["cut"], json::array()) << seen["listHeads"];
    EXPECT_EQ(seen["listHeads"]["aligned"], true) << seen["listHeads"];
    EXPECT_NE(seen["listHeads"]["titles"].dump().find("Eggs clear from"), std::string::npos) << seen["listHeads"];
    EXPECT_EQ(seen["batchHeads"], json::array({"Batch", "Species", "Meat clear from", "Because of", "Eggs clear from",
                                          "Because of"})) << "no milk sold here: " << seen;
    EXPECT_NE(seen["batchRow"].get<std::string>().find("Wormer"), std::string::npos) << seen;
    ASSERT_EQ(seen["out"].size(), 2u) << seen;
    EXPECT_NE(seen["out"][0].get<std::string>().find("Pip"), std::string::npos) << seen;
    EXPECT_NE(seen["out"][1].get<std::string>().find("Shed 2"), std::string::npos) << seen;
    EXPECT_NE(seen["out"][1].get<std::string>().find("Wormer"), std::string::npos) << seen;
    EXPECT_EQ(seen["fit"].size(), 1u) << seen;
    EXPECT_NE(seen["printed"].get<std::string>().find("Keep back the eggs (2)"), std::string::npos) << seen;
    EXPECT_NE(seen["printed"].get<std::string>().find("Eggs may be sold (1)"), std::string::npos) << seen;
}

}  // namespace
}  // namespace orvane::test_support
