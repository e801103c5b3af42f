// A flock's work on the real page in the real host: records for a dam chosen in the form, edits
// refused while saving is off, and fields that keep every key however fast it is typed.
#include <filesystem>
#include <string>

#include <glib.h>

#include "tests/gui/menus/x11_window.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

json animal(const char* id, const char* tag, const char* name, const char* sex, const char* breed, const json& group) {
    return json{{"id", id},           {"officialTag", tag}, {"managementTag", ""},   {"electronicTag", ""},
                {"name", name},       {"species", "Sheep"}, {"breed", breed},      {"sex", sex},
                {"groupId", group},   {"status", "active"}, {"onFarm", true},      {"photoIds", json::array()}};
}

// A ewe in the ewes' mob, a Texel ram, and a group for this year's lambs.
json flock() {
    return json{{"schemaVersion", 4},
                {"farm", {{"name", "Top Ffridd"}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}}},
                {"locations", json::array()},
                {"groups", {{{"id", "g_ewes"}, {"name", "Ewe mob B"}}, {{"id", "g_lambs"}, {"name", "Lambs"}}}},
                {"medicines", json::array()},
                {"animals",
                 {animal("a_ewe", "UK0 713393 00011", "Heather", "female", "Welsh Mule", "g_ewes"),
                  animal("a_ram", "UK0 713393 00012", "Taffy", "male", "Texel", nullptr)}},
                {"records", json::array()},
                {"photos", json::array()}};
}

class FlockGui : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        serveFolder(ORVANE_WEB_APP_FOLDER);
    }

    json drive(const std::string& body) { return inPage(pageDriver() + body); }

    // Types `keys` into the window as fast as xdotool can send them, into whatever has the focus.
    // Empty when the keys cannot be sent (no xdotool, or not on X11), else the X window's id.
    std::string typeFast(const std::string& keys) {
        const unsigned long xid = test_support::x11WindowOf(GTK_WINDOW(window));
        gchar* found = g_find_program_in_path("xdotool");
        const bool installed = found != nullptr;
        g_free(found);
        if (!installed || xid == 0) return "";
        std::string id = std::to_string(xid);
        auto run = [](const std::string& command) {
            gint status = -1;
            return g_spawn_command_line_sync(command.c_str(), nullptr, nullptr, &status, nullptr) &&
                   g_spawn_check_wait_status(status, nullptr);
        };
        if (!run("xdotool windowfocus --sync " + id)) return "";
        runUntil([&] { return gtk_window_is_active(GTK_WINDOW(window)); });
        if (!run("xdotool type --delay 0 --window " + id + " '" + keys + "'")) return "";
        return id;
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

TEST_F(FlockGui, ABirthRecordedFromTheRegisterForADamChosenInTheFormAsksTheYoungsBreed) {
    storeDocument(flock().dump());
    launch();
    const auto made = drive(R"JS(
        await registerReady();
        buttonNamed(document, 'Add a record…').click();
        const dialog = await until(openDialog, 'the record form');
        choose(byLabel(dialog, 'Record'), 'Birth');
        await pick(byLabel(dialog, 'Animals'), 'Heather');
        await pick(byLabel(dialog, 'Sire'), 'Taffy');
        const group = byLabel(dialog, 'Group of the young');
        const defaultGroup = group.options[group.selectedIndex].textContent;
        buttonNamed(dialog, 'Record').click();
        const refused = await until(() => text(dialog.querySelector('.form-errors')), 'the breed to be asked');
        await submitDialog([['Breed of the young', 'Texel cross']], 'Record');
        return { defaultGroup, refused, flushed: await window.kvFlushNow() };
    )JS");
    EXPECT_EQ(made["defaultGroup"], "Lambs") << made;
    EXPECT_NE(made["refused"].get<std::string>().find("Say the young's breed: Texel (the sire's) or Welsh Mule (the dam's)"),
              std::string::npos) << made;
    EXPECT_EQ(made["refused"].get<std::string>().find("one dam at a time"), std::string::npos) << made;
    EXPECT_EQ(made["flushed"], true) << made;

    const json saved = documentOnDisk();
    ASSERT_EQ(saved["records"].size(), 1u) << saved;
    EXPECT_EQ(saved["records"][0]["type"], "birth");
    EXPECT_EQ(saved["records"][0]["animalId"], "a_ewe");
    ASSERT_EQ(saved["animals"].size(), 3u) << saved;
    const json& lamb = saved["animals"][2];
    EXPECT_EQ(lamb["damId"], "a_ewe");
    EXPECT_EQ(lamb["sireId"], "a_ram");
    EXPECT_EQ(lamb["breed"], "Texel cross");
    EXPECT_EQ(lamb["groupId"], "g_lambs");
}

// Saving goes off on a farm that is on screen when its records cannot be brought up to date
// safely; the page turns it off the way it does then, and the farmer tries to go on working.
TEST_F(FlockGui, WhileSavingIsOffThePageTakesNoEditAndSaysWhatCanBeDone) {
    storeDocument(flock().dump());
    launch();
    const auto tried = drive(R"JS(
        await registerReady();
        window.__kvApp.saver.disable('Saving is off: the records could not be brought up to date safely.');
        const notice = await until(() => document.querySelector('#banner .saving-off'), 'the reason on screen');
        const disabled = (name) => buttonNamed(document.getElementById('view'), name).disabled;
        const register = { addAnimal: disabled('Add an animal…'), addRecord: disabled('Add a record…'),
                           filter: document.querySelector('#view select[aria-label="Species"]').disabled };
        buttonNamed(document.querySelector('nav.sidebar'), 'Places and groups').click();
        await until(() => document.querySelector('#view button'), 'the places');
        const placeButtons = [...document.querySelectorAll('#view button')].filter((b) => !b.disabled).map(text);
        // A form reached another way (a menu, a shortcut) says why instead of taking anything.
        window.__kvApp.farm.saveAnimal({ officialTag: 'UK0 713393 00099', species: 'Sheep' });
        await window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });
        return { notice: text(notice), actions: [...notice.querySelectorAll('button')].map(text), register, placeButtons,
                 animals: window.__kvApp.farm.doc.animals.length, status: text(document.getElementById('save-status')) };
    )JS");
    EXPECT_NE(tried["notice"].get<std::string>().find("could not be brought up to date"), std::string::npos) << tried;
    EXPECT_EQ(tried["actions"], (json{"Restore from a back-up…", "Open the data folder"})) << tried;
    EXPECT_EQ(tried["register"], (json{{"addAnimal", true}, {"addRecord", true}, {"filter", false}})) << tried;
    EXPECT_EQ(tried["placeButtons"], json::array()) << tried;
    EXPECT_EQ(tried["animals"], 2) << tried;
    EXPECT_EQ(documentOnDisk(), flock()) << "nothing was written";
}

// Keys typed at full speed into the fields that react to each key as it comes: each field holds
// every key once the typing has ended.
TEST_F(FlockGui, FieldsKeepEveryKeyTypedAtFullSpeed) {
    json farm = flock();
    farm["animals"].push_back(animal("a_00001", "UK0 713393 00001", "", "female", "Texel", nullptr));
    storeDocument(farm.dump());
    launch();
    const std::pair<std::string, std::string> cases[] = {
        {"Species", "Sheep"}, {"Dam", "00001"}, {"Official tag", "UK0713393000045"}, {"Breed", "Welsh Mule"}};
    for (const auto& [label, keys] : cases) {
        SCOPED_TRACE(label);
        const auto focused = drive(R"JS(
            await registerReady();
            if (!openDialog()) buttonNamed(document, 'Add an animal…').click();
            const dialog = await until(openDialog, 'the animal form');
            const labelled = byLabel(dialog, )JS" + json(label).dump() + R"JS();
            const box = labelled.matches('input, select') ? labelled : labelled.querySelector('input');
            box.value = '';
            box.focus();
            window.__box = box;
            return document.activeElement === box;
        )JS");
        ASSERT_EQ(focused, true);
        if (typeFast(keys).empty()) GTEST_SKIP() << "keys are sent with xdotool on X11";
        const auto typed = drive(R"JS(
            const expected = )JS" + std::to_string(keys.size()) + R"JS(;
            let last = null;
            let same = 0;
            // The typing has ended when the box has held the same text for a while: a short while
            // once every key could be there, a long one before (a slow machine delivers late).
            await until(() => {
              same = window.__box.value === last ? same + 1 : 0;
              last = window.__box.value;
              return same > (last.length >= expected ? 30 : 500);
            }, 'the typing to end');
            return { value: window.__box.value, focused: document.activeElement === window.__box };
        )JS");
        EXPECT_EQ(typed["value"], keys) << typed;
        EXPECT_EQ(typed["focused"], true) << typed;
    }
}

// Notes typed into an edit form, then the app quits: the shell's flush at quit keeps them as a
// draft beside the document, and the next start offers the form back with them.
TEST_F(FlockGui, AFormOpenAtQuitIsOfferedBackWithWhatWasTypedAndCancellingClearsIt) {
    namespace fs = std::filesystem;
    storeDocument(flock().dump());
    launch();
    const auto typed = drive(R"JS(
        await registerReady();
        registerRows().find((r) => text(r).includes('Heather')).querySelector('.cell:not(.sel)').click();
        buttonNamed(await until(() => document.querySelector('#view .card, #view h1') && document.getElementById('view'), 'the card'), 'Edit…').click();
        const dialog = await until(openDialog, 'the edit form');
        type(byLabel(dialog, 'Notes'), 'Lame near hind, check Friday');
        return true;
    )JS");
    ASSERT_EQ(typed, true) << typed;
    bool flushed = false;
    host->flush([&] { flushed = true; });
    ASSERT_TRUE(runUntil([&] { return flushed; }));
    const fs::path draft = store->formDraftPath();
    const auto kept = readWholeFile(draft);
    ASSERT_TRUE(kept) << "no draft in " << draft;
    EXPECT_NE(kept->find("Lame near hind, check Friday"), std::string::npos) << *kept;
    EXPECT_EQ(fs::status(draft).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(documentOnDisk(), flock()) << "the draft is not in the document";

    restart();
    const auto offered = drive(R"JS(
        const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the offer');
        const question = text(ask.querySelector('h2'));
        buttonNamed(ask, 'Carry on').click();
        const dialog = await until(() => { const d = openDialog(); return d && d.querySelector('textarea') && d; }, 'the form again');
        const notes = byLabel(dialog, 'Notes').value;
        buttonNamed(dialog, 'Cancel').click();
        await until(() => !dialog.isConnected, 'the form to close');
        await window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });
        return { question, notes };
    )JS");
    EXPECT_EQ(offered["question"], "You were editing Heather (UK0 713393 00011) when the app closed: carry on?") << offered;
    EXPECT_EQ(offered["notes"], "Lame near hind, check Friday") << offered;
    EXPECT_FALSE(fs::exists(draft)) << "cancelled, the draft goes";
    EXPECT_EQ(documentOnDisk(), flock());
}

// Ewes added one after another: "Save and add another" keeps what they share, the farm's flock
// mark starts each tag, and the cursor waits in the tag box.
TEST_F(FlockGui, EwesAddedOneAfterAnotherKeepWhatTheyShareAndStartFromTheFlockMark) {
    json farm = flock();
    farm["farm"]["marks"] = {{"sheep", "713393"}};
    storeDocument(farm.dump());
    launch();
    const auto added = drive(R"JS(
        await registerReady();
        buttonNamed(document, 'Add an animal…').click();
        let dialog = await until(openDialog, 'the animal form');
        choose(byLabel(dialog, 'Species'), 'Sheep');
        const started = byLabel(dialog, 'Official tag').value;
        type(byLabel(dialog, 'Official tag'), started + '00021');
        type(byLabel(dialog, 'Breed'), 'Welsh Mule');
        choose(byLabel(dialog, 'Group'), 'Ewe mob B');
        buttonNamed(dialog, 'Save and add another').click();
        await until(() => !dialog.isConnected, 'the first ewe to be added');
        dialog = await until(openDialog, 'the form again');
        const next = { tag: byLabel(dialog, 'Official tag').value, breed: byLabel(dialog, 'Breed').value,
                       group: byLabel(dialog, 'Group').value, focused: document.activeElement === byLabel(dialog, 'Official tag') };
        type(byLabel(dialog, 'Official tag'), next.tag + '00022');
        await submitDialog([], 'Add to register');
        return { started, next, flushed: await window.kvFlushNow() };
    )JS");
    EXPECT_EQ(added["started"], "UK0 713393 ") << added;
    EXPECT_EQ(added["next"], (json{{"tag", "UK0 713393 "}, {"breed", "Welsh Mule"}, {"group", "g_ewes"}, {"focused", true}})) << added;
    const json animals = documentOnDisk()["animals"];
    ASSERT_EQ(animals.size(), 4u) << animals;
    for (const int i : {2, 3}) {
        EXPECT_EQ(animals[i]["species"], "Sheep");
        EXPECT_EQ(animals[i]["groupId"], "g_ewes");
    }
    EXPECT_EQ(animals[2]["officialTag"], "UK0 713393 00021");
    EXPECT_EQ(animals[3]["officialTag"], "UK0 713393 00022");
}

// A column of EIDs pasted from a reader: one ewe per tag, a repeat or a tag already on the
// register shown before anything is added.
TEST_F(FlockGui, APastedColumnOfTagsBecomesThatManyAnimalsOnceEveryTagIsFree) {
    json farm = flock();
    farm["animals"][0]["electronicTag"] = "826 012345600013";
    storeDocument(farm.dump());
    launch();
    const auto added = drive(R"JS(
        await registerReady();
        buttonNamed(document, 'Add several…').click();
        const dialog = await until(openDialog, 'the form');
        choose(byLabel(dialog, 'Species'), 'Sheep');
        choose(byLabel(dialog, 'Group'), 'Ewe mob B');
        // Lines as a reader exports them, with a blank one at the end.
        const lines = (list, end) => list.join(end) + end;
        type(byLabel(dialog, 'Tags'), lines(['826012345600013', '826012345600014', '826 012345600014', '826012345600015'], String.fromCharCode(10)));
        buttonNamed(dialog, 'Add them').click();
        const refused = await until(() => text(dialog.querySelector('.form-errors')), 'the problems');
        const animalsThen = window.__kvApp.farm.doc.animals.length;
        await submitDialog([['Tags', lines(['826012345600016', '826012345600014', '826012345600015'], String.fromCharCode(13, 10))]], 'Add them');
        return { refused, animalsThen, flushed: await window.kvFlushNow() };
    )JS");
    ASSERT_TRUE(added["refused"].is_string()) << added;
    EXPECT_NE(added["refused"].get<std::string>().find("already the electronic tag of Heather"), std::string::npos) << added;
    EXPECT_NE(added["refused"].get<std::string>().find("twice (line 2 and line 3)"), std::string::npos) << added;
    EXPECT_EQ(added["animalsThen"], 2) << "nothing added while a tag has a problem";
    const json animals = documentOnDisk()["animals"];
    ASSERT_EQ(animals.size(), 5u) << animals;
    json tags = json::array();
    for (const int i : {2, 3, 4}) {
        tags.push_back(animals[i]["electronicTag"]);
        EXPECT_EQ(animals[i]["groupId"], "g_ewes");
        EXPECT_EQ(animals[i]["species"], "Sheep");
    }
    EXPECT_EQ(tags, (json{"826 012345600016", "826 012345600014", "826 012345600015"}));
}

// Lambs kept as a count under the flock mark: a batch made from the Batches page takes the mark,
// and its birth and its sale at a market are saved as counts with the holding and document.
TEST_F(FlockGui, ABatchOfLambsIsBornAndSoldAsACountWithTheMarketsHoldingAndDocument) {
    json farm = flock();
    farm["farm"]["marks"] = {{"sheep", "123456"}};
    storeDocument(farm.dump());
    launch();
    const auto done = drive(R"JS(
        await registerReady();
        buttonNamed(document.querySelector('nav.sidebar'), 'Batches').click();
        buttonNamed(await until(() => document.querySelector('#view .toolbar') && document.getElementById('view'), 'the batches'), 'Add a batch…').click();
        const made = await until(openDialog, 'the batch form');
        const mark = byLabel(made, 'Batch identity').value;
        await submitDialog([], 'Save');
        const record = async (fields) => {
          buttonNamed(await until(() => document.querySelector('#view .batches-table') && document.getElementById('view'), 'the batch'), 'Add a record…').click();
          await submitDialog(fields, 'Record');
        };
        await record([['What happened', 'Born'], ['How many', '120']]);
        await record([['What happened', 'Sold'], ['How many', '120'], ['Buyer or market', 'Welshpool market'],
                      ['Other holding', '54/321/0001'], ['Movement document', 'ARAMS 778']]);
        return { mark, flushed: await window.kvFlushNow(), today: text(document.querySelector('#view .batches-table tbody td:nth-child(3)')) };
    )JS");
    EXPECT_EQ(done["mark"], "UK0 123456") << done;
    EXPECT_EQ(done["flushed"], true) << done;
    EXPECT_EQ(done["today"], "0") << "sold out" << done;
    const json saved = documentOnDisk();
    ASSERT_EQ(saved["batches"].size(), 1u) << saved;
    EXPECT_EQ(saved["batches"][0]["species"], "Sheep");
    ASSERT_EQ(saved["batchRecords"].size(), 2u) << saved;
    const json& sale = saved["batchRecords"][1];
    EXPECT_EQ(sale["batchId"], saved["batches"][0]["id"]);
    EXPECT_EQ(sale["type"], "sale");
    EXPECT_EQ(sale["count"], 120);
    EXPECT_EQ(sale["holding"], "54/321/0001");
    EXPECT_EQ(sale["documentRef"], "ARAMS 778");
    EXPECT_EQ(saved["animals"].size(), 2u) << "no animal is made for a batch";
}

}  // namespace
}  // namespace orvane::test_support
