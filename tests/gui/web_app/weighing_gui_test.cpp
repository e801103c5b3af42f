// A weigh crate's list pasted into "Weigh a group" on real WebKitGTK: 300 lambs in the order they
// crossed, each line an electronic tag, a tab and the weight, give each lamb its own weight on
// disk; the preview names a line for no animal and a lamb weighed twice before anything is
// saved; an unlikely weight is asked about and an impossible one left out; the weighing's undo
// leaves the stored animals and records as they were; and a stick
// reader's list selects its lambs on the register, naming the tag it holds that no lamb has.
#include <cstdio>
#include <map>
#include <string>

#include "store/whole_file.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_host/farm_web_view_harness.h"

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

class WeighingGui : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        serveFolder(ORVANE_WEB_APP_FOLDER);
    }
    json drive(const std::string& body) { return inPage(pageDriver() + body); }
    json onDisk() {
        const auto text = readWholeFile(store->documentPath());
        return text ? json::parse(*text, nullptr, false) : json();
    }
    // Opens "Weigh a group…" from the weights screen and pastes `list` into it.
    std::string pasting(const std::string& list) {
        return "const list = " + json(list).dump() + ";\n" + R"JS(
            await until(() => document.querySelector('#view > *'), 'the first screen');
            buttonNamed(document.querySelector('nav.sidebar'), 'Weights').click();
            buttonNamed(await until(() => document.querySelector('#view .toolbar .actions'), 'the weights'),
                        'Weigh a group…').click();
            const dialog = await until(openDialog, 'the weighing');
            type(byLabel(dialog, 'The scale\'s list'), list);
            const summary = text(await until(() => dialog.querySelector('.weigh-summary'), 'the preview'));
        )JS";
    }
};

TEST_F(WeighingGui, ThreeHundredLambsFromTheCrateEachGetTheirOwnWeightAndUndoPutsThemBack) {
    storeDocument(flock().dump());
    launch();
    const json before = onDisk();
    const json weighed = drive(pasting(crateList()) + R"JS(
        const shown = dialog.querySelectorAll('.weigh-lines tbody tr').length;
        buttonNamed(dialog, 'Record weights').click();
        await until(() => !dialog.isConnected || text(dialog.querySelector('.form-errors')), 'the weighing saved');
        if (dialog.isConnected) return 'refused: ' + text(dialog.querySelector('.form-errors'));
        await window.kvFlushNow();
        return { summary, shown };
    )JS");
    ASSERT_TRUE(weighed.is_object()) << weighed;
    EXPECT_EQ(weighed["summary"], "300 of 300 lines to record.");
    EXPECT_EQ(weighed["shown"], kLambs);

    const json doc = onDisk();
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
    const json undone = drive(R"JS(
        const offered = !!buttonNamed(document.getElementById('toast'), 'Undo');
        document.getElementById('global-search').focus();
        const inField = window.kvUndo();
        document.getElementById('global-search').blur();
        const outside = window.kvUndo();
        await until(() => text(document.querySelector('#view')).includes('No weights yet'), 'the weights gone');
        await window.kvFlushNow();
        return { offered, inField, outside, again: window.kvUndo() };
    )JS");
    EXPECT_EQ(undone, json({{"offered", true}, {"inField", false}, {"outside", true}, {"again", false}}));
    const json after = onDisk();
    EXPECT_EQ(after["animals"], before["animals"]);
    EXPECT_EQ(after["records"], before["records"]);
}

TEST_F(WeighingGui, AnUnknownTagAndALambWeighedTwiceAreShownBeforeAnythingIsSaved) {
    storeDocument(flock().dump());
    launch();
    const std::string list = "EID\tkg\n826012345600001\t31.5\n826099999999999\t29\n826 012345600001\t30\n";
    const json preview = drive(pasting(list) + R"JS(
        const problems = [...dialog.querySelectorAll('.weigh-problem-lines tbody tr')]
            .map((tr) => [...tr.cells].map(text).join(' | '));
        return { summary, problems, open: dialog.isConnected };
    )JS");
    EXPECT_EQ(preview["summary"], "1 of 3 lines to record; 2 not recorded (listed below).") << preview;
    EXPECT_EQ(preview["problems"],
              json::array({"3 | 826099999999999 29 | No animal on the register has the tag \"826099999999999\".",
                           "4 | 826 012345600001 30 | The same animal as line 2."}))
        << preview;
    EXPECT_EQ(preview["open"], true);
    EXPECT_EQ(onDisk()["records"], json::array()) << "nothing is saved before the farmer records it";

    // The tag not found becomes a new lamb through "Add several", and its line is matched at once.
    const json added = drive(R"JS(
        const weighing = openDialog();
        buttonNamed(weighing, 'Add the 1 tag not found as new animals…').click();
        const several = await until(() => [...document.querySelectorAll('dialog[open]')].find((d) => d !== weighing),
                                    'the form for new animals');
        const tags = byLabel(several, 'Tags').value;
        choose(byLabel(several, 'Species'), 'Sheep');
        buttonNamed(several, 'Add them').click();
        await until(() => !several.isConnected || text(several.querySelector('.form-errors')), 'the lamb added');
        if (several.isConnected) return 'refused: ' + text(several.querySelector('.form-errors'));
        return { tags, summary: text(weighing.querySelector('.weigh-summary')) };
    )JS");
    EXPECT_EQ(added["tags"], "826099999999999") << added;
    EXPECT_EQ(added["summary"], "2 of 3 lines to record; 1 not recorded (listed below).") << added;
}

TEST_F(WeighingGui, AnUnlikelyWeightIsAskedAboutAndAnImpossibleOneIsNotRecorded) {
    storeDocument(flock().dump());
    launch();
    // Lamb 5 on its fourth day at 15 kg (unlikely for a newborn), lamb 6 at 250 kg (no sheep weighs that).
    const std::string list = "EID\tkg\tDate\n826012345600005\t15\t05/03/2026\n826012345600006\t250\t05/03/2026\n";
    const json asked = drive(pasting(list) + R"JS(
        const question = text(dialog.querySelector('.weigh-questions li'));
        const refusal = text(dialog.querySelector('.weigh-problem-lines tbody td:nth-child(3)'));
        buttonNamed(dialog, 'Record weights').click();
        const first = await until(() => text(dialog.querySelector('.form-errors')), 'the question');
        byLabel(dialog, 'Record these weights as they are').click();
        buttonNamed(dialog, 'Record weights').click();
        await until(() => !dialog.isConnected, 'the weighing saved');
        await window.kvFlushNow();
        return { question, refusal, first };
    )JS");
    EXPECT_EQ(asked["question"], "15 kg for 826 012345600005, newborn, is unlikely: newborn sheep weigh 10 kg or less.")
        << asked;
    EXPECT_EQ(asked["refusal"], "250 kg is more than any of the sheep weighs (200 kg at most): check the weight of "
                                "826 012345600006.") << asked;
    EXPECT_NE(asked["first"].get<std::string>().find("Record these weights as they are"), std::string::npos) << asked;
    const json records = onDisk()["records"];
    ASSERT_EQ(records.size(), 1u) << records;
    EXPECT_EQ(records[0]["animalId"], "a_5");
    EXPECT_EQ(records[0]["date"], "2026-03-05") << "the line's own date";
    EXPECT_EQ(records[0]["weightKg"], 15);
}

TEST_F(WeighingGui, AStickReadersListSelectsItsLambsOnTheRegisterAndNamesTheTagNotFound) {
    storeDocument(flock().dump());
    launch();
    const json picked = drive(R"JS(
        await registerReady();
        buttonNamed(document.querySelector('#view .toolbar'), 'Select by tags…').click();
        const dialog = await until(openDialog, 'the list');
        type(byLabel(dialog, 'Tags read'), 'EID,Date,Time\n826012345600007,04/01/2027,10:21\n' +
             '826012345699999,04/01/2027,10:22\n826 012345600250,04/01/2027,10:23\n');
        buttonNamed(dialog, 'Select them').click();
        await until(() => !dialog.isConnected, 'the selection');
        return { button: text(document.querySelector('#view .toolbar .actions button:nth-child(2)')),
                 told: text(document.querySelector('#toast span')) };
    )JS");
    EXPECT_EQ(picked["button"], "Record for 2 selected…") << picked;
    EXPECT_EQ(picked["told"], "2 animals selected from the list. Not found on the register: 826012345699999.")
        << picked;
}

}  // namespace
}  // namespace orvane::test_support
