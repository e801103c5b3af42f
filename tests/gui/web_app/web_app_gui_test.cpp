// The farm application itself (resources/web) in the real host on real WebKitGTK: records made
// through its screens reach the disk and come back after a restart, the menu's scripts find the
// page's elements, and a stored document that cannot be read is never written over.
#include <ctime>
#include <filesystem>

#include "app/menu_commands.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "tests/gui/web_view/gui_wait.h"
#include "web/base64.h"
#include "web/whole_file.h"

namespace orvane::test {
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

std::string todayInThePagesTerms() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    return day;
}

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

    json drive(const std::string& body) { return inPage(kPageDriver + body); }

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
        await submitDialog([['Name', 'Ivomec'], ['Meat withdrawal (days)', '28'], ['Milk withdrawal (days)', '7']], 'Save');

        buttonNamed(document, 'Register').click();
        await registerReady();
        buttonNamed(document, 'Add an animal…').click();
        await submitDialog([['Official tag', 'UK 0713393 00045'], ['Name', 'Bramble'], ['Species', 'Sheep'], ['Sex', 'Female']],
                           'Add to register');

        // The new animal's card opens; a treatment is recorded from it.
        const addRecord = await until(() => document.querySelector('#view select[aria-label="Add a record"]'), "the animal's card");
        type(addRecord, 'treatment');
        const dialog = await until(openDialog, 'the record form');
        const meatDays = byLabel(dialog, 'Meat withdrawal (days)');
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
    EXPECT_EQ(treatment["meatDays"], 28);
    EXPECT_EQ(treatment["milkDays"], 7);
    EXPECT_EQ(treatment["meatClearDate"], "2026-03-30");
    EXPECT_EQ(treatment["milkClearDate"], "2026-03-09");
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
    EXPECT_NE(found["card"].get<std::string>().find("Meat clear"), std::string::npos) << found;
    EXPECT_NE(found["refused"].get<std::string>().find("is already the official tag of Bramble"), std::string::npos) << found;
}

// Every load of the page in one run gets the document as it was at launch (a reload from the
// menu, or after a crash of the page's process). Saving that back would lose what was saved since.
TEST_F(WebAppGui, APageLoadedAgainAfterASaveLeavesTheNewerFileAlone) {
    storeDocument(storedFarm().dump());
    launch();
    const auto added = drive(R"JS(
        await registerReady();
        buttonNamed(document, 'Add an animal…').click();
        await submitDialog([['Official tag', 'UK 0713393 00045'], ['Name', 'Bramble'], ['Species', 'Sheep']], 'Add to register');
        return await window.kvFlushNow();
    )JS");
    ASSERT_EQ(added, true);
    const auto saved = readWholeFile(store->documentPath());
    ASSERT_TRUE(saved && saved->find("Bramble") != std::string::npos);

    const int before = navigations;
    host->webView().reload();
    ASSERT_TRUE(waitForNavigations(before + 1));
    const auto reloaded = drive(R"JS(
        await registerReady();
        const shown = registerRows().length;
        buttonNamed(document, 'Add an animal…').click();
        await submitDialog([['Official tag', 'UK 0713393 00046'], ['Species', 'Sheep']], 'Add to register');
        window.__kvApp.farm.setToday('2099-01-01');
        return { shown, flushed: await window.kvFlushNow(), banner: text(document.getElementById('banner')),
                 status: text(document.getElementById('save-status')) };
    )JS");
    EXPECT_EQ(reloaded["shown"], 2) << "the page got the document of the launch";
    EXPECT_EQ(reloaded["flushed"], false) << reloaded;
    EXPECT_NE(reloaded["banner"].get<std::string>().find("quit Orvane Ploverly and open it again"), std::string::npos) << reloaded;
    EXPECT_NE(reloaded["status"].get<std::string>().find("Saving is off"), std::string::npos) << reloaded;
    EXPECT_EQ(readWholeFile(store->documentPath()), saved);

    // The next start hands over the newer file, and saving is on again.
    restart();
    const auto next = drive(R"JS(
        await registerReady();
        buttonNamed(document, 'Add an animal…').click();
        await submitDialog([['Official tag', 'UK 0713393 00047'], ['Species', 'Sheep']], 'Add to register');
        buttonNamed(document, 'Register').click();
        await registerReady();
        return { rows: registerRows().length, flushed: await window.kvFlushNow(), banner: text(document.getElementById('banner')) };
    )JS");
    EXPECT_EQ(next, (json{{"rows", 4}, {"flushed", true}, {"banner", ""}}));
    EXPECT_EQ(documentOnDisk()["animals"].size(), 4u);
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

    runMenuScript(MenuCommands::kBackUpScript);
    const auto save = drive("return await until(() => window.__posted.find((m) => m.action === 'save'), 'a save');");
    EXPECT_EQ(save["filename"], "Ploverly backup " + todayInThePagesTerms() + ".json") << save;
    EXPECT_EQ(save["base64"], false);
    const json content = json::parse(save["content"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(content.is_object()) << save;
    EXPECT_EQ(content["animals"].size(), farm["animals"].size());
    EXPECT_EQ(content["animals"][0]["id"], "a_one");
    EXPECT_TRUE(content["settings"]["lastBackupAt"].is_string()) << "a back-up carries when it was made";
}

TEST_F(WebAppGui, ADocumentThatCannotBeReadIsLeftAsItIsOnDisk) {
    json newer = storedFarm();
    newer["schemaVersion"] = 2;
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
            return { save, persists: window.__posted.filter((m) => m.action === 'persist').length };
        )JS");
        EXPECT_EQ(copy["persists"], 0);
        EXPECT_EQ(copy["save"]["base64"], true);
        EXPECT_EQ(copy["save"]["content"], base64Encode(c.bytes)) << "the copy holds the stored bytes unchanged";
        EXPECT_EQ(readWholeFile(store->documentPath()), c.bytes);
        EXPECT_FALSE(fs::exists(store->previousCopyPath())) << "no save was ever made";
    }
}

}  // namespace
}  // namespace orvane::test
