// The built app killed with SIGKILL at random moments while its page saves again and again. After
// every kill the document on disk is whole, is one that the page saved, and is no older than the
// one the run started from; and the next start leaves no temporary file of a killed save in the
// data folder.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "store/store_layout.h"
#include "tests/e2e/app/app_process.h"
#include "tests/e2e/crash/saving_page.h"

namespace orvane::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kKills = 50;
// Fixed, so that a failing run can be replayed kill for kill.
constexpr std::uint32_t kSeed = 20261218;

struct SavedDocument {
    int run = 0;
    long long counter = 0;
    std::string phase;
};

std::string fnv1a(const std::string& bytes) {
    std::uint32_t hash = 0x811c9dc5;
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x01000193u;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

// The document the page made, when `text` is whole: its hash matches the text before it.
std::optional<SavedDocument> recognise(const std::string& text) {
    const std::string marker = R"(,"check":")";
    const std::size_t at = text.rfind(marker);
    if (at == std::string::npos) return std::nullopt;
    if (text.compare(at, std::string::npos, marker + fnv1a(text.substr(0, at)) + "\"}") != 0) return std::nullopt;
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return SavedDocument{parsed.value("run", -1), parsed.value("counter", -1LL), parsed.value("phase", "")};
}

// Hidden entries of the data folder: the store's temporary files are its only hidden ones.
std::set<std::string> hiddenEntries(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The lock file is the folder's own, there for good; every other hidden entry is a
        // write that never finished.
        if (name.front() == '.' && name != kLockFileName) names.insert(name);
    }
    return names;
}

class KillWhileSaving : public ::testing::Test {
protected:
    AppInstall install{ORVANE_APP_PATH, ORVANE_RESOURCES_PATH, kSavingPage};
    fs::path go = install.executable().parent_path() / "resources" / "web" / "go.txt";

    std::optional<SavedDocument> documentOnDisk() const {
        const auto text = readWholeFile(install.documentPath());
        return text ? recognise(*text) : std::nullopt;
    }
    void letThePageSave(bool on) const {
        if (on) {
            std::ofstream(go) << "go";
        } else {
            fs::remove(go);
        }
    }
    // Waits for the first save of the run after `last`; by then the store is set up and, with
    // go.txt not served, no save is under way.
    bool settledAfter(const SavedDocument& last) const {
        return eventually(
            [&] {
                const auto document = documentOnDisk();
                return document && document->run == last.run + 1 && document->phase == "settled";
            },
            30s);
    }
};

TEST_F(KillWhileSaving, EveryKillLeavesAWholeSavedDocumentAndTheNextStartNoTemporaryFile) {
    std::mt19937 random(kSeed);
    SavedDocument last;  // the document on disk before the run; run 0: none yet
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + " of " + std::to_string(kKills));
        // One kill in five comes during the start, while the page already saves.
        const bool duringStart = random() % 5 == 0;
        letThePageSave(duringStart);
        AppProcess app(install);
        ASSERT_GT(app.pid(), 0);
        if (!duringStart) {
            ASSERT_TRUE(settledAfter(last)) << "the page's first save of the run did not arrive";
            EXPECT_EQ(hiddenEntries(install.dataFolder()), std::set<std::string>{})
                << "a temporary file of the killed save is still there after the start";
            letThePageSave(true);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % (duringStart ? 3000 : 1500)));
        app.signal(SIGKILL);
        ASSERT_EQ(app.waitForExit(10s), 128 + SIGKILL);

        const auto text = readWholeFile(install.documentPath());
        if (!text) {
            ASSERT_EQ(last.run, 0) << "the saved document has gone";
            continue;
        }
        const auto saved = recognise(*text);
        ASSERT_TRUE(saved) << "not a whole document of the page's: " << text->substr(0, 120);
        EXPECT_TRUE(saved->run == last.run || saved->run == last.run + 1) << saved->run;
        EXPECT_GE(saved->counter, last.counter) << "the document went back to an older one";
        last = *saved;
    }

    // The start after the last kill.
    letThePageSave(false);
    AppProcess app(install);
    ASSERT_TRUE(settledAfter(last));
    EXPECT_EQ(hiddenEntries(install.dataFolder()), std::set<std::string>{});
    app.signal(SIGTERM);
    EXPECT_EQ(app.waitForExit(15s), 0);
}

}  // namespace
}  // namespace orvane::e2e
