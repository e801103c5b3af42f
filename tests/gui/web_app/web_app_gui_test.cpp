// The farm application itself (resources/web) in the real host on real WebKitGTK: records made
// through its screens reach the disk and come back after a restart, the menu's scripts find the
// page's elements, and a stored document that cannot be read is never written over.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <unistd.h>
#include <webkit/webkit.h>

#include "app/menu_commands.h"
#include "platform/gtk/gtk_web_view.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/test_files.h"
#include "web/base64.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two animals already on the register, so that a search has something to leave out.
json storedFarm() {
    auto animal = [](const char* id, const char* tag, const char* name) {
        return json{{"id", id},         {"officialTag", tag}, {"managementTag", ""}, {"electronicTag", ""},
                    {"name", name},     {"species", "Sheep"}, {"breed", "Lleyn"},   {"sex", "female"},
                    {"status", "active"}, {"onFarm", true},  {"photoIds", json::array()}};
    };
    return json{{"schemaVersion", 1},
                {"farm", {{"name", "Cae Mawr"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}}},
                {"locations", json::array()},
                {"groups", json::array()},
                {"medicines", json::array()},
                {"animals", {animal("a_one", "UK 0713393 00011", "Heather"), animal("a_two", "UK 0713393 00012", "Clover")}},
                {"records", json::array()},
                {"photos", json::array()}};
}

std::string todayInThePagesTerms() { return dayFromToday(0); }

class WebAppGui : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        serveFolder(ORVANE_WEB_APP_FOLDER);
    }

    // A new host over the same store folder, as at the next start of the app.
    void restart() {
        host.reset();
        firstLoads = 0;
        launch();
    }

    json drive(const std::string& body) { return inPage(pageDriver() + body); }

    // Runs a script the way a menu command does, and waits until its evaluation has ended.
    void runMenuScript(const char* script) {
        bool ended = false;
        host->webView().evaluateJavaScript(script, [&] { ended = true; });
        ASSERT_TRUE(runUntil([&] { return ended; }));
    }

    json documentOnDisk() {
        const auto text = readWholeFile(store->documentPath());
        return text ? json::parse(*text, nullptr, false) : json();
    }
};

TEST_F(WebAppGui, AnAnimalAndATreatmentMadeOnTheScreensAreSavedAndFoundAfterARestart) {
    storeDocument(storedFarm().dump());
    launch();
    const auto made = drive(R"JS(
        await registerReady();
        buttonNamed(document, 'Medicines').click();
        buttonNamed(await until(() => document.querySelector('#view .toolbar'), 'the medicines'), 'Add a medicine…').click();
        // The label's row for sheep: meat 28 days, milk 7 days.
        const medicineForm = await until(openDialog, 'the medicine form');
        choose(medicineForm.querySelector('[aria-label="Species on the label"]'), 'Sheep');
        type(medicineForm.querySelector('[name=meatAmount]'), '28');
        type(medicineForm.querySelector('[name=milkAmount]'), '7');
        choose(medicineForm.querySelector('[name=milkUnit]'), 'days');
        await submitDialog([['Name', 'Ivomec']], 'Save');

        buttonNamed(document, 'Register').click();
        await registerReady();
        buttonNamed(document, 'Add an animal…').click();
        await submitDialog([['Official tag', 'UK 0713393 00045'], ['Name', 'Bramble'], ['Species', 'Sheep'], ['Sex', 'Female']],
                           'Add to register');

        // The new animal's card opens; a treatment is recorded from it.
        const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "the animal's card");
        type(addRecord, 'treatment');
        const dialog = await until(openDialog, 'the record form');
        const meatDays = byLabel(dialog, 'Meat withdrawal');
        choose(byLabel(dialog, 'Medicine'), 'Ivomec');
        const copied = meatDays.value;
        await submitDialog([['Date', '2026-03-02'], ['Batch number', 'B-4471'], ['Dose', '5'], ['Given by', 'Ffion Lloyd']], 'Record');
        const flushed = await window.kvFlushNow();
        return { copied, flushed, status: text(document.getElementById('save-status')),
                 card: text(document.querySelector('#view table.records')) };
    )JS");
    EXPECT_EQ(made["copied"], "28") << made;
    EXPECT_EQ(made["flushed"], true) << made;
    EXPECT_EQ(made["status"], "All changes saved");
    EXPECT_NE(made["card"].get<std::string>().find("Ivomec"), std::string::npos) << made;

    const json saved = documentOnDisk();
    ASSERT_EQ(saved["animals"].size(), 3u) << saved;
    const json& bramble = saved["animals"][2];
    EXPECT_EQ(bramble["officialTag"], "UK0 713393 00045") << "kept in the written form of a sheep tag";
    EXPECT_EQ(bramble["name"], "Bramble");
    EXPECT_EQ(bramble["species"], "Sheep");
    EXPECT_EQ(bramble["sex"], "female");
    ASSERT_EQ(saved["medicines"].size(), 1u);
    ASSERT_EQ(saved["records"].size(), 1u);
    const json& treatment = saved["records"][0];
    EXPECT_EQ(treatment["type"], "treatment");
    EXPECT_EQ(treatment["animalId"], bramble["id"]);
    EXPECT_EQ(treatment["medicineId"], saved["medicines"][0]["id"]);
    EXPECT_EQ(treatment["medicine"], "Ivomec");
    EXPECT_EQ(treatment["batch"], "B-4471");
    EXPECT_EQ(treatment["givenBy"], "Ffion Lloyd");
    EXPECT_EQ(treatment["date"], "2026-03-02");
    EXPECT_EQ(treatment["periods"]["meat"], json({{"amount", 28}, {"unit", "days"}})) << treatment;
    EXPECT_EQ(treatment["periods"]["milk"], json({{"amount", 7}, {"unit", "days"}}));
    EXPECT_EQ(treatment["doseTime"], "06:00") << "the farm's first milking, with no usual time set";
    EXPECT_EQ(treatment["meatClearDate"], "2026-03-30");
    EXPECT_EQ(treatment["milkClearDate"], "2026-03-09");
    EXPECT_EQ(treatment["milkClearMilking"], "morning");
    EXPECT_EQ(saved["farm"]["name"], "Cae Mawr") << "what the page did not touch is kept";

    restart();
    const auto found = drive(R"JS(
        await registerReady();
        type(document.getElementById('global-search'), 'uk071339300045');
        await until(() => registerRows().length === 1, 'one row for the tag');
        const row = text(registerRows()[0]);
        registerRows()[0].querySelector('.cell:not(.sel)').click();
        const card = await until(() => document.querySelector('#view table.records'), "Bramble's records");
        // The tag is still taken, however it is spaced.
        buttonNamed(document, 'Register').click();
        await registerReady();
        buttonNamed(document, 'Add an animal…').click();
        const refused = await submitDialog([['Official tag', 'UK071339300045'], ['Species', 'Sheep']], 'Add to register')
          .then(() => 'accepted', (e) => e.message);
        return { row, card: text(card), refused };
    )JS");
    EXPECT_NE(found["row"].get<std::string>().find("Bramble"), std::string::npos) << found;
    EXPECT_NE(found["card"].get<std::string>().find("Ivomec"), std::string::npos) << found;
    EXPECT_NE(found["card"].get<std::string>().find("meat clear from"), std::string::npos) << found;
    EXPECT_NE(found["refused"].get<std::string>().find("is already the official tag of Bramble"), std::string::npos) << found;
}

// Every load of the page in one run gets the document as it was at launch (a reload from the
// menu, or after a crash of the page's process). Saving that back would lose what was saved since.
// The parent of a process, or 0 when it is gone.
pid_t parentOf(pid_t pid) {
    const auto stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const auto afterName = stat ? stat->rfind(')') : std::string::npos;
    int parent = 0;
    if (afterName == std::string::npos || std::sscanf(stat->c_str() + afterName + 1, " %*c %d", &parent) != 1) return 0;
    return static_cast<pid_t>(parent);
}

// The page's engine runs in processes of its own (behind its sandbox's launcher); any of them may
// die while the app goes on. Finds the one of this process's descendants named `name`.
pid_t descendantNamed(const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto comm = readWholeFile(entry.path() / "comm");
        if (!comm || comm->rfind(name.substr(0, 15), 0) != 0) continue;
        for (pid_t up = parentOf(std::stoi(pid)); up > 1; up = parentOf(up)) {
            if (up == ::getpid()) return static_cast<pid_t>(std::stoi(pid));
        }
    }
    return -1;
}

// Adds an animal through the screens and waits until its save is answered.
const char* const kAddAnimal = R"JS(
    await registerReady();
    buttonNamed(document, 'Add an animal…').click();
    await submitDialog([['Official tag', TAG], ['Species', 'Sheep']], 'Add to register');
    return await window.kvFlushNow();
)JS";

std::string addAnimalScript(const std::string& tag) {
    std::string script = kAddAnimal;
    script.replace(script.find("TAG"), 3, "'" + tag + "'");
    return script;
}

TEST_F(WebAppGui, EveryReloadShowsTheRecordsSavedSinceLaunchAndKeepsSaving) {
    storeDocument(storedFarm().dump());
    launch();
    ASSERT_EQ(drive(addAnimalScript("UK 0713393 00045")), true);

    struct Reload {
        std::string what;
        std::function<void()> start;
    };
    const std::vector<Reload> reloads = {
        {"the menu's reload", [&] { host->reloadAfterFlush(); }},
        {"the page's process killed", [&] {
             webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())));
         }},
        {"the network process killed, then the page's", [&] {
             const pid_t network = descendantNamed("WebKitNetworkProcess");
             ASSERT_GT(network, 0) << "no network process among the app's descendants";
             ::kill(network, SIGKILL);
             webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())));
         }},
    };
    int animals = 3;
    for (const Reload& reload : reloads) {
        SCOPED_TRACE(reload.what);
        const int before = navigations;
        reload.start();
        ASSERT_TRUE(waitForNavigations(before + 1));
        const auto shown = drive("await registerReady(); return registerRows().length;");
        EXPECT_EQ(shown, animals) << "the reloaded page lacks records saved before it";
        ASSERT_EQ(drive(addAnimalScript("UK 0713393 0006" + std::to_string(animals))), true);
        ++animals;
        EXPECT_EQ(documentOnDisk()["animals"].size(), static_cast<size_t>(animals));
    }
}

// With a plain file in the snapshot folder's place no snapshot can be taken, and a restore must
// not replace records that would then exist nowhere.
// An object where the name's text should be: every screen that shows the name would throw.
json wrongNameType() {
    json farm = storedFarm();
    farm["animals"][1]["name"] = {{"toString", "x"}};
    return farm;
}

TEST_F(WebAppGui, ABackUpWithAFieldOfTheWrongTypeIsRefusedWithItsPathAndReplacesNothing) {
    json stored = storedFarm();
    stored["schemaVersion"] = 4;  // nothing to bring forward, so nothing is written at start
    storeDocument(stored.dump());
    launch();
    const auto outcome = drive(R"JS(
        await registerReady();
        const asked = [];
        window.confirm = (question) => { asked.push(question); return true; };
        const alerts = [];
        window.alert = (message) => alerts.push(message);
        await window.__kvApp.restoreFrom(new File([)JS" + json(wrongNameType().dump()).dump() + R"JS(], 'crafted.json'));
        return { alerts, asked, rows: registerRows().length };
    )JS");
    ASSERT_EQ(outcome["alerts"].size(), 1u) << outcome;
    EXPECT_NE(outcome["alerts"][0].get<std::string>().find("animals[1].name is not text"), std::string::npos) << outcome;
    EXPECT_EQ(outcome["asked"].size(), 0u) << "the farmer is not asked to replace the farm with it";
    EXPECT_EQ(outcome["rows"], 2);
    EXPECT_EQ(readWholeFile(store->documentPath()), stored.dump()) << "the stored document is untouched";
    EXPECT_TRUE(fs::is_empty(store->snapshotFolder())) << "nothing was written for it";
}

// The register is made to throw as damaged records would make it: it shows what failed and the
// snapshots to restore, the other screens still draw, and a listed snapshot brings the farm back.
TEST_F(WebAppGui, AScreenThatCannotBeDrawnOffersTheSnapshotsAndRestoresTheOneChosen) {
    json heatherOnly = storedFarm();
    heatherOnly["schemaVersion"] = 4;
    heatherOnly["animals"].erase(1);
    storeDocument(heatherOnly.dump());
    launch();
    ASSERT_EQ(store->snapshot("known good"), std::nullopt);
    const auto outcome = drive(R"JS(
        await registerReady();
        const app = window.__kvApp;
        const nav = document.querySelector('nav.sidebar');
        app.farm.saveAnimal({ officialTag: 'UK 0713393 00013', name: 'Daisy', species: 'Sheep', sex: 'female' });
        await window.kvFlushNow();
        buttonNamed(nav, 'Medicines').click();
        Object.defineProperty(app.farm.doc.animals[1], 'name', { get() { throw new Error('forced failure'); } });
        buttonNamed(nav, 'Register').click();
        const failure = await until(() => document.querySelector('#view .screen-failure'), 'the failure screen');
        const shown = text(failure);
        buttonNamed(nav, 'Medicines').click();
        const otherScreen = text(document.querySelector('#view h1, #view h2'));
        buttonNamed(nav, 'Register').click();
        await until(() => document.querySelector('#view .screen-failure'), 'the failure screen again');
        window.confirm = () => true;
        buttonNamed(document.querySelector('#view'), 'Restore a safety snapshot…').click();
        const listButtons = () => [...document.querySelectorAll('#view .snapshot-list button')];
        const listed = await until(() => listButtons().length && listButtons(), 'the list of snapshots');
        const names = listed.map(text);
        listed[0].click();
        await until(() => registerRows().length === 1 && !document.querySelector('#view .screen-failure'),
          'the restored register');
        return { shown, otherScreen, names, rows: registerRows().map(text) };
    )JS");
    ASSERT_FALSE(outcome.contains("rejected")) << outcome;
    const std::string shown = outcome["shown"];
    EXPECT_NE(shown.find("Herd register could not be shown"), std::string::npos) << shown;
    EXPECT_NE(shown.find("forced failure"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Open the data folder"), std::string::npos) << shown;
    EXPECT_NE(outcome["otherScreen"].get<std::string>().find("Medicines"), std::string::npos) << outcome;
    ASSERT_EQ(outcome["names"].size(), 1u) << outcome;
    EXPECT_NE(outcome["names"][0].get<std::string>().find("known good.json"), std::string::npos) << outcome;
    EXPECT_NE(outcome["rows"][0].get<std::string>().find("Heather"), std::string::npos) << outcome;
    ASSERT_TRUE(runUntil([&] { return documentOnDisk()["animals"].size() == 1u; }));
    EXPECT_EQ(documentOnDisk()["animals"][0]["name"], "Heather");
}

// The stored document is refused at start: the recovery screen leads to the snapshots, and one
// restored brings the farm back.
TEST_F(WebAppGui, AStoredDocumentRefusedAtStartCanBeReplacedByAListedSnapshot) {
    storeDocument(wrongNameType().dump());
    launch();
    json good = storedFarm();
    good["schemaVersion"] = 4;
    writeFile(store->snapshotFolder() / "2026-01-01 09-00-00 before import-restore.json", good.dump());
    const auto outcome = drive(R"JS(
        const screen = await until(() => document.querySelector('#view .recovery'), 'the recovery screen');
        const reason = text(screen.querySelector('.notice'));
        window.confirm = () => true;
        buttonNamed(screen, 'Restore a safety snapshot…').click();
        const listButtons = () => [...document.querySelectorAll('#view .snapshot-list button')];
        const listed = await until(() => listButtons().length && listButtons(), 'the list of snapshots');
        listed[0].click();
        await until(() => registerRows().length === 2, 'the restored register');
        return { reason, names: registerRows().map(text).join(' ') };
    )JS");
    EXPECT_NE(outcome["reason"].get<std::string>().find("animals[1].name is not text"), std::string::npos) << outcome;
    EXPECT_NE(outcome["names"].get<std::string>().find("Clover"), std::string::npos) << outcome;
    ASSERT_TRUE(runUntil([&] { return documentOnDisk()["animals"][1]["name"] == "Clover"; }));
}

TEST_F(WebAppGui, ARestoreWhoseSnapshotFailedReplacesNothingAndSaysWhy) {
    storeDocument(storedFarm().dump());
    launch();
    fs::remove_all(store->snapshotFolder());
    { std::ofstream(store->snapshotFolder()) << "not a folder"; }
    json backup = storedFarm();
    backup["animals"] = json::array();
    const auto outcome = drive(R"JS(
        await registerReady();
        window.confirm = () => true;
        const alerts = [];
        window.alert = (message) => alerts.push(message);
        await window.__kvApp.restoreFrom(new File([)JS" + json(backup.dump()).dump() + R"JS(], 'farm back-up.json'));
        return { alerts, rows: registerRows().length };
    )JS");
    ASSERT_EQ(outcome["alerts"].size(), 1u) << outcome;
    EXPECT_NE(outcome["alerts"][0].get<std::string>().find("nothing was replaced"), std::string::npos) << outcome;
    EXPECT_NE(outcome["alerts"][0].get<std::string>().find("Not a directory"), std::string::npos) << outcome;
    EXPECT_EQ(outcome["rows"], 2);
    EXPECT_EQ(documentOnDisk()["animals"].size(), 2u);
}

// Heather is in withdrawal (a treatment two days ago with 28 days for meat), Clover is clear.
json farmWithATreatment() {
    json farm = storedFarm();
    const std::string today = todayInThePagesTerms();
    farm["medicines"] = {{{"id", "m_oxy"}, {"name", "Oxytet LA"}, {"meatDays", 28}, {"milkDays", 7}}};
    farm["records"] = {{{"id", "r_t1"},           {"type", "treatment"}, {"animalId", "a_one"}, {"date", today},
                        {"medicineId", "m_oxy"},  {"medicine", "Oxytet LA"}, {"meatDays", 28},  {"milkDays", 7},
                        {"deleted", false},       {"photoIds", json::array()}}};
    return farm;
}

json recordsOf(const json& doc, const std::string& animalId, const std::string& type) {
    json found = json::array();
    for (const json& r : doc["records"]) {
        if (r["animalId"] == animalId && r["type"] == type) found.push_back(r);
    }
    return found;
}

// Choosing "Sold" on an animal goes through the sale record: its date is required and the
// withdrawal question comes in the page's own dialog, the safe answer taking Enter.
TEST_F(WebAppGui, ASaleChosenAsTheAnimalsStatusIsRecordedThroughTheSaleWithItsWithdrawalCheck) {
    storeDocument(farmWithATreatment().dump());
    launch();
    const auto asked = drive(R"JS(
        await registerReady();
        window.__kvApp.show('animal', { animalId: 'a_one' });
        buttonNamed(await until(() => document.querySelector('#view .toolbar'), "Heather's card"), 'Edit…').click();
        await submitDialog([['Status', 'Sold…']], 'Save changes');
        const sale = await until(() => openDialog() && openDialog().querySelector('[name=buyer]') && openDialog(), 'the sale form');
        const chosen = text(sale.querySelector('.chip'));
        type(byLabel(sale, 'Date'), '');
        buttonNamed(sale, 'Record').click();
        const refused = await until(() => text(sale.querySelector('.form-errors')), 'the date to be asked for');
        type(byLabel(sale, 'Date'), '01.02.2099');
        const understood = text(sale.querySelector('.date-echo'));
        // Today, typed the farmer's way round.
        type(byLabel(sale, 'Date'), window.__kvApp.farm.today.split('-').reverse().join('/'));
        type(byLabel(sale, 'Buyer'), 'Welshpool mart');
        buttonNamed(sale, 'Record').click();
        const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the withdrawal question');
        const question = { title: text(ask.querySelector('h2')), focused: text(document.activeElement) };
        buttonNamed(ask, 'Go back, record nothing').click();
        await until(() => !ask.isConnected, 'the question to close');
        const stillOpen = sale.isConnected;
        buttonNamed(sale, 'Record').click();
        const again = await until(() => document.querySelector('dialog.ask[open]'), 'the question again');
        buttonNamed(again, 'Record the sale anyway').click();
        await until(() => !sale.isConnected, 'the sale form to close');
        return { chosen, refused, understood, question, stillOpen, flushed: await window.kvFlushNow() };
    )JS");
    EXPECT_NE(asked["chosen"].get<std::string>().find("Heather"), std::string::npos) << asked;
    EXPECT_NE(asked["refused"].get<std::string>().find("Give the date"), std::string::npos) << asked;
    EXPECT_EQ(asked["understood"], "1 Feb 2099") << asked;
    EXPECT_NE(asked["question"]["title"].get<std::string>().find("still in withdrawal"), std::string::npos) << asked;
    EXPECT_EQ(asked["question"]["focused"], "Go back, record nothing") << "Enter keeps the animal";
    EXPECT_EQ(asked["stillOpen"], true) << asked;
    EXPECT_EQ(asked["flushed"], true);

    const json saved = documentOnDisk();
    const json sales = recordsOf(saved, "a_one", "sale");
    ASSERT_EQ(sales.size(), 1u) << saved;
    EXPECT_EQ(sales[0]["date"], todayInThePagesTerms());
    EXPECT_EQ(sales[0]["buyer"], "Welshpool mart");
    EXPECT_EQ(saved["animals"][0]["status"], "sold");
    EXPECT_EQ(saved["animals"][0]["statusDate"], todayInThePagesTerms());
}

// A ticked animal that is sold leaves the selection; a record for an animal no longer on the
// register is made only when the farmer says so.
TEST_F(WebAppGui, AnAnimalThatLeavesTheRegisterLeavesTheSelectionAndGetsNoRecordUnasked) {
    storeDocument(farmWithATreatment().dump());
    launch();
    const auto done = drive(R"JS(
        await registerReady();
        const heather = () => registerRows().find((r) => text(r).includes('Heather'));
        heather().querySelector('input[type=checkbox]').click();
        const selected = text(buttonNamed(document, 'Record for 1 selected…'));
        buttonNamed(document, 'Record for 1 selected…').click();
        const form = await until(openDialog, 'the record form');
        choose(byLabel(form, 'Record'), 'Sale');
        buttonNamed(form, 'Record').click();
        buttonNamed(await until(() => document.querySelector('dialog.ask[open]'), 'the withdrawal question'), 'Record the sale anyway').click();
        await until(() => !form.isConnected, 'the sale to be recorded');
        await until(() => !heather(), 'Heather to leave the list');
        const after = [...document.querySelectorAll('#view .toolbar .actions button')].filter((b) => !b.hidden).map(text);

        window.__kvApp.show('animal', { animalId: 'a_one' });
        type(await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "Heather's card"), 'weight');
        const weight = await until(openDialog, 'the weight form');
        type(byLabel(weight, 'Weight (kg)'), '61');
        buttonNamed(weight, 'Record').click();
        const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the question');
        const question = text(ask);
        buttonNamed(ask, 'Go back, record nothing').click();
        await until(() => !ask.isConnected, 'the question to close');
        buttonNamed(weight, 'Cancel').click();
        await window.kvFlushNow();
        return { selected, after, question };
    )JS");
    EXPECT_EQ(done["selected"], "Record for 1 selected…");
    EXPECT_EQ(done["after"][0], "Add a record…") << "the sold animal left the selection: " << done;
    EXPECT_NE(done["question"].get<std::string>().find("no longer on the register"), std::string::npos) << done;
    const json saved = documentOnDisk();
    EXPECT_EQ(recordsOf(saved, "a_one", "sale").size(), 1u) << saved;
    EXPECT_EQ(recordsOf(saved, "a_one", "weight").size(), 0u) << "nothing recorded on the sold animal";
}

// Dates typed as farmers type them are read whole, in one box each, whatever fields come before;
// what cannot be read is refused with a message and nothing is saved in its place.
TEST_F(WebAppGui, DatesTypedTheFarmersWayAreSavedAndWhatIsNotADateIsRefused) {
    storeDocument(storedFarm().dump());
    launch();
    const auto typed = drive(R"JS(
        await registerReady();
        const add = async (fields) => {
          buttonNamed(document, 'Register').click();
          await registerReady();
          buttonNamed(document, 'Add an animal…').click();
          return submitDialog(fields, 'Add to register').then(() => 'added', (e) => e.message);
        };
        const results = [
          await add([['Official tag', 'UK0 123456 00001'], ['Species', 'Sheep'], ['Sex', 'Female'], ['Birth date', '14032019']]),
          await add([['Official tag', 'UK0 123456 00002'], ['Species', 'Sheep'], ['Sex', 'Male'], ['Birth date', '01/06/2020']]),
          await add([['Official tag', 'UK0 123456 00003'], ['Species', 'Sheep'], ['Birth date', '14.3.19']]),
          await add([['Official tag', 'UK0 123456 00004'], ['Species', 'Sheep'], ['Birth date', '31/02/2019']]),
        ];
        const dialog = openDialog();
        const fieldsInTabOrder = [...dialog.querySelectorAll('input, select, textarea')]
          .filter((el) => el.offsetParent && el.tabIndex >= 0).map((el) => el.name);
        buttonNamed(dialog, 'Cancel').click();
        await window.kvFlushNow();
        return { results, dateBoxes: fieldsInTabOrder.filter((n) => n === 'birthDate').length };
    )JS");
    ASSERT_EQ(typed["results"].size(), 4u) << typed;
    EXPECT_EQ(typed["results"][0], "added");
    EXPECT_EQ(typed["results"][1], "added");
    EXPECT_EQ(typed["results"][2], "added");
    EXPECT_NE(typed["results"][3].get<std::string>().find("\"31/02/2019\" is not a date"), std::string::npos) << typed;
    EXPECT_EQ(typed["dateBoxes"], 1) << "one box for the whole date";
    const json saved = documentOnDisk();
    ASSERT_EQ(saved["animals"].size(), 5u) << "the animal with the wrong date was not added";
    EXPECT_EQ(saved["animals"][2]["birthDate"], "2019-03-14");
    EXPECT_EQ(saved["animals"][3]["birthDate"], "2020-06-01");
    EXPECT_EQ(saved["animals"][3]["sex"], "male");
    EXPECT_EQ(saved["animals"][4]["birthDate"], "2019-03-14");
}

// A group weighed on a day typed the farmers' way: the weighing's date is one box like every other
// date, read in the farm's order, and a date that cannot be read keeps the weights unrecorded.
TEST_F(WebAppGui, AGroupWeighedOnADateTypedTheFarmersWayIsRecordedOnThatDay) {
    storeDocument(storedFarm().dump());
    launch();
    const auto weighed = drive(R"JS(
        await registerReady();
        buttonNamed(document.querySelector('nav.sidebar'), 'Weights').click();
        await until(() => document.querySelector('#view h1') && text(document.querySelector('#view h1')) === 'Weights', 'the weights screen');
        const weigh = async (day) => {
          buttonNamed(document, 'Weigh a group…').click();
          return submitDialog([['Date', day], ['The scale\'s list', '72 68,5']], 'Record weights')
            .then(() => 'recorded', (e) => e.message);
        };
        const refused = await weigh('31/02/2026');
        const dialog = openDialog();
        const dateBoxes = [...dialog.querySelectorAll('input')].filter((el) => el.name === 'date').map((el) => el.type);
        buttonNamed(dialog, 'Cancel').click();
        await until(() => !openDialog(), 'the dialog to close');
        const recorded = await weigh('01062026');
        await window.kvFlushNow();
        return { refused, dateBoxes, recorded };
    )JS");
    EXPECT_NE(weighed["refused"].get<std::string>().find("\"31/02/2026\" is not a date"), std::string::npos) << weighed;
    EXPECT_EQ(weighed["dateBoxes"], json::array({"text"})) << "one typed box for the whole date";
    EXPECT_EQ(weighed["recorded"], "recorded") << weighed;
    const json saved = documentOnDisk();
    const auto heather = recordsOf(saved, "a_one", "weight");
    const auto clover = recordsOf(saved, "a_two", "weight");
    ASSERT_EQ(heather.size() + clover.size(), 2u) << saved;
    for (const json& w : heather) EXPECT_EQ(w["date"], "2026-06-01") << w;
    for (const json& w : clover) EXPECT_EQ(w["date"], "2026-06-01") << w;
}

// A new farm opens on Today with its first-start questions over it, the farm name taking the keys;
// answered, the farmer is still on Today and the answers are saved.
TEST_F(WebAppGui, ANewFarmIsAskedItsDetailsOverTodayAndStaysOnToday) {
    launch();
    const auto shown = drive(R"JS(
        const dialog = await until(openDialog, 'the first-start questions');
        await until(() => document.querySelector('#view h1'), 'the first screen');
        const under = text(document.querySelector('#view h1'));
        await new Promise((resolve) => setTimeout(resolve, 300));
        const focused = dialog.contains(document.activeElement) ? document.activeElement.name : '';
        await submitDialog([['Farm name', 'Cae Mawr']], 'Start the register');
        await window.kvFlushNow();
        return { under, focused, after: text(document.querySelector('#view h1')), open: !!openDialog() };
    )JS");
    EXPECT_EQ(shown["under"], "Today") << shown;
    EXPECT_EQ(shown["focused"], "name") << shown;
    EXPECT_EQ(shown["after"], "Today") << shown;
    EXPECT_EQ(shown["open"], false) << shown;
    const json saved = documentOnDisk();
    EXPECT_EQ(saved["farm"]["name"], "Cae Mawr");
    EXPECT_EQ(saved["settings"]["setupDone"], true);
}

// The farm's details are kept as they are typed: no button to forget before leaving the screen.
TEST_F(WebAppGui, FarmDetailsTypedOnTheFarmScreenAreSavedWhenTheFarmerMovesOn) {
    storeDocument(storedFarm().dump());
    launch();
    const auto shown = drive(R"JS(
        await registerReady();
        buttonNamed(document, 'Farm and back-ups').click();
        const panel = await until(() => document.querySelector('#view .panel'), 'the farm screen');
        type(byLabel(panel, 'Farm name'), 'Cae Mawr Uchaf');
        type(byLabel(panel, 'Holding number'), '51/234/0007');
        buttonNamed(document, 'Register').click();
        await registerReady();
        buttonNamed(document, 'Farm and back-ups').click();
        const again = await until(() => document.querySelector('#view .panel'), 'the farm screen again');
        const flushed = await window.kvFlushNow();
        // The old document is brought forward at start (a snapshot first); edits made meanwhile
        // are written once that is done, which on a busy machine can come after the flush.
        const status = await until(() => text(document.getElementById('save-status')) === 'All changes saved' &&
                                          'All changes saved', 'every change saved');
        return { name: byLabel(again, 'Farm name').value, flushed, status };
    )JS");
    EXPECT_EQ(shown["name"], "Cae Mawr Uchaf");
    EXPECT_EQ(shown["flushed"], true);
    EXPECT_EQ(shown["status"], "All changes saved");
    const json saved = documentOnDisk();
    EXPECT_EQ(saved["farm"]["name"], "Cae Mawr Uchaf");
    EXPECT_EQ(saved["farm"]["holdingNumber"], "51/234/0007");
}

TEST_F(WebAppGui, TheFindAndBackUpMenuScriptsReachThePagesElements) {
    const json farm = storedFarm();
    storeDocument(farm.dump());
    launch();
    drive(R"JS(
        await registerReady();
        const search = document.getElementById('global-search');
        search.value = 'Heath';
        search.setSelectionRange(5, 5);
        document.getElementById('view').focus();
        catchPosts();
    )JS");

    runMenuScript(MenuCommands::kFindAnimalScript);
    const auto focused = inPage(R"JS(
        const s = document.getElementById('global-search');
        return { active: document.activeElement && document.activeElement.id, start: s.selectionStart, end: s.selectionEnd };
    )JS");
    EXPECT_EQ(focused, (json{{"active", "global-search"}, {"start", 0}, {"end", 5}}));

    // The shell writes the back-up from disk, so the page saves first, the back-up's time included.
    runMenuScript(MenuCommands::kBackUpScript);
    const auto posted = drive(R"JS(
        const backup = await until(() => window.__posted.find((m) => m.action === 'backup'), 'a back-up');
        const before = window.__posted.slice(0, window.__posted.indexOf(backup));
        const last = before.filter((m) => m.action === 'persist').at(-1);
        const parts = last ? before.filter((m) => m.action === 'persistPart' && m.saveId === last.saveId) : [];
        return { backup, saved: last ? parts.map((p) => p.text).join('') : null };
    )JS");
    EXPECT_EQ(posted["backup"]["filename"], "Ploverly backup " + todayInThePagesTerms() + ".zip") << posted;
    ASSERT_TRUE(posted["saved"].is_string()) << "nothing was saved before the back-up: " << posted;
    const json content = json::parse(posted["saved"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(content.is_object()) << posted;
    EXPECT_EQ(content["animals"].size(), farm["animals"].size());
    EXPECT_TRUE(content["settings"]["lastBackupAt"].is_string()) << "a back-up carries when it was made";
}

TEST_F(WebAppGui, ADocumentThatCannotBeReadIsLeftAsItIsOnDisk) {
    json newer = storedFarm();
    newer["schemaVersion"] = 99;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"not UTF-8", "{\"schemaVersion\": 1, \"farm\": {\"name\": \"Cae \xff\xfe\"}}", "not valid UTF-8"},
        {"cut short", storedFarm().dump().substr(0, 120), "not valid JSON"},
        {"not a farm", "[1, 2, 3]", "not a farm document"},
        {"a list missing", R"({"schemaVersion": 1, "farm": {}, "settings": {}})", "missing"},
        {"from a newer version", newer.dump(), "newer version"},
        {"a field of the wrong type", wrongNameType().dump(), "animals[1].name is not text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeDocument(c.bytes);
        host ? restart() : launch();
        const auto shown = drive(R"JS(
            const screen = await until(() => document.querySelector('#view .recovery'), 'the recovery screen');
            catchPosts();
            return { reason: text(screen.querySelector('.notice')), searchOff: document.getElementById('global-search').disabled };
        )JS");
        EXPECT_NE(shown["reason"].get<std::string>().find(c.reason), std::string::npos) << shown;
        EXPECT_EQ(shown["searchOff"], true);

        // The page's minute timer moves its day on at midnight, a change like any other; then
        // quitting flushes, and a message after it proves the shell has handled all before it.
        inPage("window.__kvApp.farm.setToday('2099-01-01');");
        bool flushed = false;
        host->flush([&] { flushed = true; });
        ASSERT_TRUE(runUntil([&] { return flushed; }));
        const auto copy = drive(R"JS(
            await window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });
            buttonNamed(document, 'Save a copy of the stored file…').click();
            const save = await until(() => window.__posted.find((m) => m.action === 'save'), 'a save');
            return { save, persists: window.__posted.filter((m) => m.action.startsWith('persist')).length };
        )JS");
        EXPECT_EQ(copy["persists"], 0);
        EXPECT_EQ(copy["save"]["base64"], true);
        EXPECT_EQ(copy["save"]["content"], base64Encode(c.bytes)) << "the copy holds the stored bytes unchanged";
        EXPECT_EQ(readWholeFile(store->documentPath()), c.bytes);
        EXPECT_FALSE(fs::exists(store->previousCopyPath())) << "no save was ever made";
    }
}

// A ewe served 140 days ago (lambing due in 7 days) and a calf born 21 days ago without its
// official tag (tagging overdue since yesterday, the birth to be registered in 6 days).
TEST_F(WebAppGui, TheAppOpensOnTodayWithWhatFallsDueAndADoneItemStaysDoneAfterARestart) {
    json farm = storedFarm();
    farm["animals"].push_back({{"id", "a_calf"}, {"officialTag", ""}, {"managementTag", "C7"}, {"name", ""},
                               {"species", "Cattle"}, {"sex", "male"}, {"status", "active"}, {"onFarm", true},
                               {"origin", "born"}, {"birthDate", dayFromToday(-21)}, {"photoIds", json::array()}});
    farm["records"].push_back({{"id", "r_service"}, {"type", "breeding"}, {"animalId", "a_one"}, {"date", dayFromToday(-140)},
                               {"method", "natural"}, {"deleted", false}, {"photoIds", json::array()}});
    storeDocument(farm.dump());
    launch();
    const char* const readLines = R"JS(
        await until(() => document.querySelector('#view .today-due'), 'the Today screen');
        const lines = [...document.querySelectorAll('#view .due-line')].map((l) => l.dataset.group + ' ' + l.className);
    )JS";
    const auto shown = drive(std::string(readLines) + R"JS(
        const tagLine = document.querySelector('#view .due-line[data-group^="tag:"]');
        buttonNamed(tagLine, 'Done').click();
        await until(() => !document.querySelector('#view .due-line[data-group^="tag:"]'), 'the tag line to go');
        return { lines, flushed: await window.kvFlushNow() };
    )JS");
    const json expected = {"tag:cattle:" + dayFromToday(-1) + " due-line overdue",
                           "register:cattle:" + dayFromToday(6) + " due-line coming",
                           "birth-due:" + dayFromToday(7) + " due-line coming"};
    EXPECT_EQ(shown["lines"], expected) << shown;
    EXPECT_EQ(shown["flushed"], true);
    const json states = documentOnDisk()["dueStates"];
    ASSERT_EQ(states.size(), 1u) << states;
    EXPECT_EQ(states[0]["key"], "tag:a_calf");
    EXPECT_EQ(states[0]["state"], "done");
    EXPECT_EQ(states[0]["id"].get<std::string>().rfind("d_", 0), 0u) << states;

    restart();
    const auto after = drive(std::string(readLines) + "return lines;");
    EXPECT_EQ(after, (json{expected[1], expected[2]})) << after;
}

// Screens with a part left out (no batches in withdrawal, no gains to chart, no medicine running
// out) show nothing in its place, never the word "null".
TEST_F(WebAppGui, EveryScreenOfAFarmWithoutBatchesOrWeightsShowsNoStrayNull) {
    storeDocument(storedFarm().dump());
    launch();
    const auto shown = drive(R"JS(
        await until(() => document.querySelector('#view .today-due'), 'the Today screen');
        const strays = {};
        for (const view of ['today', 'register', 'batches', 'withdrawal', 'tanker', 'medicine-book', 'records',
                            'weights', 'medicines', 'cabinet', 'reports', 'places', 'farm']) {
          window.__kvApp.show(view);
          await new Promise((done) => setTimeout(done, 50));
          // Nothing of a farm's own is called null: the word is glued to its neighbours when it strays.
          if (/null|undefined/.test(document.getElementById('view').textContent)) strays[view] = true;
        }
        return strays;
    )JS");
    EXPECT_EQ(shown, json::object()) << shown;
}

// A new name for the farm shows in the header and the title without Today being drawn again (on a
// large farm that redraw is what a farmer would feel at each keystroke's save); a new holding
// number, which decides what falls due, draws it again.
TEST_F(WebAppGui, TodayIsDrawnAgainForANewHoldingNumberButNotForANewFarmName) {
    storeDocument(storedFarm().dump());
    launch();
    const auto shown = drive(R"JS(
        const panel = () => document.querySelector('#view .today-due');
        await until(panel, 'the Today screen');
        const first = panel();
        window.__kvApp.farm.updateFarmDetails({ name: 'Hendre Fawr' });
        await new Promise((done) => setTimeout(done, 50));
        const named = { sameToday: panel() === first, header: document.querySelector('.farm-name').textContent,
                        title: document.title };
        window.__kvApp.farm.updateFarmDetails({ holdingNumber: '66/123/4567' });
        await until(() => panel() && panel() !== first, 'Today drawn again');
        return { named, flushed: await window.kvFlushNow() };
    )JS");
    EXPECT_EQ(shown["named"]["sameToday"], true) << shown;
    EXPECT_EQ(shown["named"]["header"], "Hendre Fawr") << shown;
    EXPECT_NE(shown["named"]["title"].get<std::string>().find("Hendre Fawr"), std::string::npos) << shown;
    EXPECT_EQ(shown["flushed"], true);
    EXPECT_EQ(documentOnDisk()["farm"]["name"], "Hendre Fawr");
}

}  // namespace
}  // namespace orvane::test_support

namespace orvane::test_support {
namespace {

// A real JPEG of the given size, made by the platform's image library.
std::string jpegOf(int width, int height) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    gdk_pixbuf_fill(pixbuf, 0x3a7d44ff);
    gchar* buffer = nullptr;
    gsize size = 0;
    const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", nullptr, nullptr);
    g_object_unref(pixbuf);
    std::string bytes = saved ? std::string(buffer, size) : std::string();
    g_free(buffer);
    return bytes;
}

// A farm of the first schema with one photo kept inside the document, as older versions did.
json farmWithInlinePhoto(const std::string& full, const std::string& thumb) {
    json farm = storedFarm();
    farm["animals"][0]["photoIds"] = {"p_calf"};
    farm["photos"] = {{{"id", "p_calf"}, {"name", "calf.jpg"}, {"mime", "image/jpeg"}, {"width", 64}, {"height", 48},
                       {"jpeg", base64Encode(full)}, {"thumb", base64Encode(thumb)}, {"addedAt", "2026-01-01T00:00:00Z"}}};
    return farm;
}

TEST_F(WebAppGui, AnOldDocumentsPhotosBecomeFilesThatThePageShowsThroughTheScheme) {
    const std::string full = jpegOf(64, 48);
    const std::string thumb = jpegOf(32, 24);
    ASSERT_FALSE(full.empty());
    const std::string old = farmWithInlinePhoto(full, thumb).dump();
    storeDocument(old);
    launch();
    ASSERT_TRUE(runUntil([&] { return documentOnDisk().value("schemaVersion", 0) == 4; }));

    const json saved = documentOnDisk();
    EXPECT_FALSE(saved["photos"][0].contains("jpeg")) << saved["photos"];
    EXPECT_FALSE(saved["photos"][0].contains("thumb"));
    EXPECT_EQ(saved["photos"][0]["size"], full.size());
    EXPECT_EQ(readWholeFile(store->photoFolder() / "p_calf.jpg"), full);
    EXPECT_EQ(readWholeFile(store->photoFolder() / "p_calf.thumb.jpg"), thumb);
    std::vector<std::string> snapshots;
    for (const auto& entry : fs::directory_iterator(store->snapshotFolder()))
        snapshots.push_back(readWholeFile(entry.path()).value_or(""));
    EXPECT_EQ(snapshots, std::vector<std::string>{old}) << "the old document is kept whole in a snapshot first";

    const auto shown = drive(R"JS(
        const load = async (src) => { const img = new Image(); img.src = src; await img.decode(); return [img.naturalWidth, img.naturalHeight]; };
        const status = async (path) => (await fetch(path)).status;
        return { full: await load('farm-photos/p_calf.jpg'), thumb: await load('farm-photos/p_calf.thumb.jpg'),
                 unknown: await status('farm-photos/p_none.jpg'), path: await status('farm-photos/..%2Ffarm-data.json') };
    )JS");
    EXPECT_EQ(shown["full"], json::array({64, 48})) << shown;
    EXPECT_EQ(shown["thumb"], json::array({32, 24})) << shown;
    EXPECT_EQ(shown["unknown"], 404);
    EXPECT_EQ(shown["path"], 404);
}

// A photo folder that cannot be made (a file stands in its place) stops the move: the old
// document stays exactly as it was, and the page says why and saves nothing.
TEST_F(WebAppGui, AMoveOfPhotosThatCannotBeWrittenLeavesTheOldDocument) {
    const std::string old = farmWithInlinePhoto(jpegOf(8, 8), jpegOf(4, 4)).dump();
    storeDocument(old);
    std::ofstream(store->photoFolder(), std::ios::binary) << "in the way";
    launch();
    const auto shown = drive(R"JS(
        const status = await until(() => /Saving is off/.test(text(document.getElementById('save-status'))) && document.getElementById('save-status'), 'saving off');
        window.__kvApp.farm.setToday('2099-01-01');
        await window.kvFlushNow();
        await window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });
        return { status: text(status), title: status.title || '' };
    )JS");
    EXPECT_NE((shown["status"].get<std::string>() + shown["title"].get<std::string>()).find("photo"), std::string::npos) << shown;
    EXPECT_EQ(readWholeFile(store->documentPath()), old);
}

GtkFileChooserDialog* shownFileChooser() {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint index = 0; index < g_list_model_get_n_items(toplevels); ++index) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, index));
        g_object_unref(window);  // the list keeps it
        if (GTK_IS_FILE_CHOOSER_DIALOG(window) && gtk_widget_get_visible(window)) return GTK_FILE_CHOOSER_DIALOG(window);
    }
    return nullptr;
}

// A zip back-up chosen in the real file chooser: its photo waits outside the photo folder while
// the farmer is asked, joins it when the restore is confirmed, and goes when it is not.
TEST_F(WebAppGui, AZipBackUpsPhotosJoinTheFarmOnlyWhenTheRestoreIsConfirmed) {
    json withPhoto = storedFarm();
    withPhoto["schemaVersion"] = 2;
    withPhoto["photos"] = {{{"id", "p_cow"}, {"name", "cow.jpg"}, {"mime", "image/jpeg"}, {"size", 1}}};
    withPhoto["animals"][0]["photoIds"] = {"p_cow"};
    storeDocument(withPhoto.dump());
    launch();
    const std::string picture = jpegOf(40, 30);
    ASSERT_EQ(store->writePhoto("p_cow", picture, jpegOf(8, 6)), std::nullopt);
    const fs::path zip = root.path() / "Ploverly backup.zip";
    ASSERT_EQ(store->backUpTo(zip), std::nullopt);
    fs::remove_all(store->photoFolder());  // as on another computer

    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        const json started = drive(std::string("await registerReady(); window.confirm = () => ") +
                                   (confirmed ? "true" : "false") +
                                   "; window.__restoring = window.__kvApp.chooseRestoreFile().then(() => 'done');"
                                   " return true;");
        ASSERT_EQ(started, true) << started;
        GtkFileChooserDialog* dialog = nullptr;
        ASSERT_TRUE(runUntil([&] { return (dialog = shownFileChooser()) != nullptr; }));
        GFile* file = g_file_new_for_path(zip.c_str());
        gtk_file_chooser_set_file(GTK_FILE_CHOOSER(dialog), file, nullptr);
        g_object_unref(file);
        // Accepted once it has settled on the file, as a person would see it do.
        ASSERT_TRUE(runUntil([&] {
            GFile* chosen = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
            if (chosen) g_object_unref(chosen);
            return chosen != nullptr;
        }));
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        EXPECT_EQ(inPage("return await window.__restoring;"), "done");
        EXPECT_FALSE(fs::exists(store->restoreStagingFolder()));
        EXPECT_EQ(fs::exists(store->photoFolder() / "p_cow.jpg"), confirmed);
    }
    EXPECT_EQ(readWholeFile(store->photoFolder() / "p_cow.jpg"), picture);
    EXPECT_EQ(readWholeFile(store->photoFolder() / "p_cow.thumb.jpg"), jpegOf(8, 6));
}

}  // namespace
}  // namespace orvane::test_support
