// Two computers keep one farm through a plain folder carried between them (a USB stick): two
// instances of the real app, each with its own home, display and session bus, the real page and
// the shell's shared-folder files. Each edits apart; the folder is copied both ways; both farms
// end the same and list the same conflicts.
#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "store/whole_file.h"
#include "tests/e2e/app/app_process.h"
#include "tests/support/test_files.h"

namespace orvane::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using test_support::writeFile;

constexpr const char* kOffice = "c_office000001";
constexpr const char* kKitchen = "c_kitchen00001";

json farmDocument(const std::string& name, const json& animals) {
    return json{{"schemaVersion", 3},
                {"farm", {{"name", name}}},
                {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}, {"setupDone", true}}},
                {"locations", json::array()},
                {"groups", json::array()},
                {"medicines", json::array()},
                {"animals", animals},
                {"records", json::array()},
                {"photos", json::array()}};
}

json ewe(const char* id, const char* tag, const char* name) {
    return json{{"id", id},         {"officialTag", tag}, {"managementTag", ""},     {"electronicTag", ""},
                {"name", name},     {"species", "Sheep"}, {"sex", "female"},         {"birthDate", "2024-03-01"},
                {"status", "active"}, {"onFarm", true},   {"photoIds", json::array()}};
}

// One computer: the built app with the real page (and the test's hand in it), its own home, its
// own display and session bus, and its copy of the stick.
class Computer {
public:
    Computer(const std::string& id, const std::string& name)
        : install_(ORVANE_APP_PATH, ORVANE_RESOURCES_PATH, "") {
        const fs::path web = install_.root() / "bin" / "resources" / "web";
        fs::copy(fs::canonical(fs::path(ORVANE_RESOURCES_PATH) / "web"), web,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::string index = readWholeFile(web / "index.html").value_or("");
        const std::string main = R"(<script type="module" src="js/main.js"></script>)";
        index.replace(index.find(main), main.size(), main + R"(
<script type="module" src="e2e-steps.js"></script>)");
        writeFile(web / "index.html", index);
        fs::copy_file(ORVANE_PAGE_STEPS, web / "e2e-steps.js");
        fs::create_directories(stick());
        fs::create_directories(install_.dataFolder());
        // As the shell leaves it once the farmer has chosen the folder to share or join through.
        writeFile(install_.dataFolder() / "shared-farm.json",
                  json{{"folder", stick().string()}, {"computer", id}}.dump());
        writeFile(stick() / id / "computer.json", json{{"v", 1}, {"name", name}, {"taken", json::object()}}.dump());
    }

    fs::path stick() const { return install_.root() / "stick"; }
    fs::path photoFile(const std::string& name) const { return install_.dataFolder() / "Photos" / name; }
    void keep(const json& document) { writeFile(install_.documentPath(), document.dump()); }

    bool start() {
        if (!display_.started() || !bus_.started()) return false;
        app_ = std::make_unique<AppProcess>(install_.executable(),
                                            install_.environment({display_.variable(), bus_.variable(), "GDK_BACKEND=x11"}));
        return app_->pid() > 0;
    }

    // Runs `body` (the inside of an async function of `app`) in the page; its answer.
    json run(const std::string& body) {
        const int step = ++steps_;
        const fs::path answer = install_.dataFolder() / "form-draft.json";
        writeFile(install_.root() / "bin" / "resources" / "web" / ("e2e-step-" + std::to_string(step) + ".js"),
                  "export default async (app) => {\n" + body + "\n};\n");
        json reply;
        eventually([&] {
            reply = json::parse(readWholeFile(answer).value_or(""), nullptr, false);
            return reply.is_object() && reply.value("step", 0) == step;
        }, 60s);
        return reply.is_object() ? reply.value("answer", json()) : json();
    }

    // What the data folder and the stick hold, for a failure's message.
    std::string files() const {
        return runCommand("cd " + shellQuoted(install_.root().string()) + " && find data stick -type f | sort").output;
    }

    std::optional<int> quit() {
        app_->signal(SIGTERM);
        return app_->waitForExit(30s);
    }

private:
    AppInstall install_;
    OtherDisplay display_;
    OtherSessionBus bus_{ORVANE_SESSION_BUS_CONFIG};
    std::unique_ptr<AppProcess> app_;
    int steps_ = 0;
};

// The farmer carries the stick: this computer's own files go onto the other's copy.
void carry(const Computer& from, const std::string& id, const Computer& to) {
    const CommandResult copied = runCommand("cp -a " + shellQuoted((from.stick() / id).string()) + " " +
                                            shellQuoted(to.stick().string()) + "/");
    ASSERT_EQ(copied.status, 0) << copied.output;
}

// What a step answers once this computer's files are written: the farm's facts and conflicts.
const std::string kWrittenFacts = R"JS(
    await app.sharedFarm.written();
    return { facts: window.__e2eFacts(app.farm.doc), conflicts: (app.farm.doc.conflicts || []).map((c) => c.id),
      failure: app.sharedFarm.failure };
)JS";

// Waits for the start to have carried on from the stick (at most half a minute).
const std::string kShared = R"JS(
    for (let i = 0; i < 300 && !app.sharedFarm.shared; i++) await new Promise((r) => setTimeout(r, 100));
    if (!app.sharedFarm.shared) return { notShared: app.sharedFarm.failure || 'no failure told' };
)JS";

TEST(UsbStick, TwoComputersEditingApartEndWithTheSameFarmAndTheSameConflicts) {
    Computer office(kOffice, "Office");
    Computer kitchen(kKitchen, "Kitchen laptop");
    office.keep(farmDocument("Cae Mawr", json::array({ewe("a_heather", "UK0 713393 00011", "Heather")})));
    kitchen.keep(farmDocument("Kept apart", json::array({ewe("a_other", "UK0 799999 00001", "Not this farm")})));

    ASSERT_TRUE(office.start()) << "no display, bus or app for the office";
    const json shared = office.run(kShared + kWrittenFacts);
    ASSERT_TRUE(shared.contains("facts")) << shared << office.files();
    EXPECT_TRUE(fs::exists(office.stick() / kOffice / "state-00000000.json"));

    carry(office, kOffice, kitchen);
    ASSERT_TRUE(kitchen.start()) << "no display, bus or app for the kitchen";
    const json joined = kitchen.run(kShared + kWrittenFacts);
    ASSERT_TRUE(joined.contains("facts")) << joined;
    EXPECT_EQ(joined["facts"]["animals"].size(), 1u) << "the farm kept apart is not mixed in";
    EXPECT_EQ(joined["facts"]["animals"][0]["name"], "Heather");

    // Each edits apart: both rename the ewe, the office adds a ewe and a photo, the kitchen a note.
    const json officeEdits = office.run(R"JS(
        app.farm.saveAnimal({ ...app.farm.animal('a_heather'), name: 'Heather Fach' });
        app.farm.saveAnimal({ officialTag: 'UK0 713393 00012', species: 'Sheep', sex: 'female', name: 'Clover' });
        const jpeg = '/9j/4AAQSkZJRgABAQ==';
        const stored = await app.bridge.post('photo', { id: 'p_heather0001', jpeg, thumb: jpeg });
        if (!stored.ok) return { stored };
        app.farm.addPhotos([{ id: 'p_heather0001', name: 'Heather.jpg', mime: 'image/jpeg', width: 1, height: 1,
          size: 13 }], app.farm.animal('a_heather'));
    )JS" + kWrittenFacts);
    EXPECT_TRUE(officeEdits["failure"].is_null()) << officeEdits;
    const json kitchenEdits = kitchen.run(R"JS(
        await new Promise((r) => setTimeout(r, 50));
        app.farm.saveAnimal({ ...app.farm.animal('a_heather'), name: 'Grug' });
        app.farm.addRecords({ type: 'note', date: app.farm.today, notes: 'Feet trimmed' }, ['a_heather']);
    )JS" + kWrittenFacts);
    EXPECT_TRUE(kitchenEdits["failure"].is_null()) << kitchenEdits;

    carry(office, kOffice, kitchen);
    carry(kitchen, kKitchen, office);
    // The shell's watch sees the other computer's files arrive and tells the page, which merges.
    const std::string merge = R"JS(
        const merged = () => app.farm.doc.records.length === 1 && app.farm.doc.animals.length === 2;
        for (let i = 0; i < 600 && !merged(); i++) await new Promise((r) => setTimeout(r, 100));
    )JS" + kWrittenFacts;
    const json atOffice = office.run(merge);
    const json atKitchen = kitchen.run(merge);
    ASSERT_TRUE(atOffice.contains("facts") && atKitchen.contains("facts")) << atOffice << atKitchen;
    EXPECT_EQ(atOffice["facts"], atKitchen["facts"]);
    EXPECT_EQ(atOffice["conflicts"].size(), 1u) << atOffice["conflicts"];
    EXPECT_EQ(atOffice["conflicts"], atKitchen["conflicts"]);
    EXPECT_EQ(atOffice["facts"]["animals"].size(), 2u);
    EXPECT_EQ(atOffice["facts"]["records"].size(), 1u);
    ASSERT_TRUE(fs::exists(office.photoFile("p_heather0001.jpg")));
    EXPECT_EQ(readWholeFile(kitchen.photoFile("p_heather0001.jpg")), readWholeFile(office.photoFile("p_heather0001.jpg")))
        << "the photo came with the changes";

    EXPECT_EQ(office.quit(), 0);
    EXPECT_EQ(kitchen.quit(), 0);
}

}  // namespace
}  // namespace orvane::e2e
