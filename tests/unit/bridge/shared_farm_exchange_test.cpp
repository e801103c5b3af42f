// Sharing and joining as the shell does it: the folder chosen in the chooser, what the data
// folder keeps, the farm here kept in a snapshot before a join, and the folders refused.
#include "web/shared_farm_exchange.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "store/farm_store.h"
#include "store/whole_file.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_panels.h"
#include "tests/support/fake_workspace.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_files.h"
#include "tests/unit/bridge/bridge_test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::RecordedReplies;
using test_support::writeFile;

constexpr const char* kOffice = "c_office000001";

class SharedFarmExchangeTest : public ::testing::Test {
protected:

    // The one reply to `step` with the folder the farmer chooses (none: the chooser cancelled).
    json ask(bool join, const std::optional<fs::path>& chosen, const std::string& computer = kOffice) {
        RecordedReplies replies;
        const json message = {{"action", join ? "joinFarm" : "shareFarm"}, {"computer", computer}};
        if (join) exchange.join(message, nullptr, replies.callback());
        else exchange.share(message, nullptr, replies.callback());
        if (!panels.openRequests.empty() && !panels.openRequests.back().answered()) {
            EXPECT_TRUE(panels.openRequests.back().options.canChooseDirectories);
            EXPECT_FALSE(panels.openRequests.back().options.canChooseFiles);
            if (chosen) panels.chooseOpenFiles(panels.openRequests.size() - 1, {*chosen});
            else panels.cancelOpen(panels.openRequests.size() - 1);
        }
        EXPECT_EQ(replies.replies.size(), 1u);
        return replies.replies.empty() ? json() : replies.replies[0].value.value_or(json());
    }

    size_t snapshots() const {
        std::error_code error;
        if (!fs::is_directory(store.snapshotFolder(), error)) return 0;
        return static_cast<size_t>(std::distance(fs::directory_iterator(store.snapshotFolder()), {}));
    }

    test_support::TemporaryFolder data;
    test_support::TemporaryFolder shared;
    test_support::FakeDirectories directories = [this] {
        test_support::FakeDirectories inData;
        inData.supportDirectories = {data.path()};
        inData.home = data.path() / "home";
        return inData;
    }();
    test_support::FakeClock clock{1'900'000'000.0};
    test_support::FakeWorkspace workspace;
    FarmStore store{directories, clock, workspace};
    test_support::FakePanels panels;
    int watchesStarted = 0;
    SharedFarmExchange exchange{panels, store, [this] { ++watchesStarted; }};
};

TEST_F(SharedFarmExchangeTest, SharingKeepsTheFolderChosenAndStartsTheWatch) {
    EXPECT_EQ(ask(false, std::nullopt), (json{{"cancelled", true}}));
    EXPECT_FALSE(fs::exists(store.sharedFarmPath())) << "a cancelled share leaves the farm as it was";

    const json reply = ask(false, shared.path() / "");
    EXPECT_EQ(reply, (json{{"ok", true}, {"folder", shared.path().string()}, {"computer", kOffice}}));
    ASSERT_TRUE(store.sharedFarm());
    EXPECT_EQ(store.sharedFarm()->folder, shared.path());
    EXPECT_EQ(watchesStarted, 1);
    EXPECT_EQ(snapshots(), 0u);
}

TEST_F(SharedFarmExchangeTest, AFolderHoldingAFarmIsJoinedNotSharedAndTheFarmHereIsKeptFirst) {
    writeFile(store.documentPath(), R"({"farm":"here"})");
    EXPECT_EQ(ask(true, shared.path()).value("error", ""), FarmStore::kFolderHoldsNoFarm);
    writeFile(shared.path() / "c_kitchen00001" / "changes-00000001.jsonl", "{}\n");
    EXPECT_EQ(ask(true, shared.path()).value("error", ""), FarmStore::kFolderHoldsNoFarm)
        << "a log alone is no farm to start from";
    EXPECT_EQ(snapshots(), 0u);

    writeFile(shared.path() / "c_kitchen00001" / "state-00000001.json", "{}");
    EXPECT_EQ(ask(false, shared.path()).value("error", ""), FarmStore::kFolderHoldsAFarm);
    EXPECT_FALSE(fs::exists(store.sharedFarmPath()));

    EXPECT_EQ(ask(true, shared.path()).value("ok", false), true);
    EXPECT_EQ(snapshots(), 1u);
    ASSERT_TRUE(store.sharedFarm());
    EXPECT_EQ(store.sharedFarm()->computer, kOffice);
    EXPECT_EQ(watchesStarted, 1);

    ASSERT_EQ(store.stopSharing(), std::nullopt);
    EXPECT_FALSE(store.sharedFarm());
}

TEST_F(SharedFarmExchangeTest, AMessageWithoutAComputersIdAsksNothing) {
    for (const std::string& computer : {std::string(""), std::string("office"), std::string("c_../../etc00")}) {
        EXPECT_EQ(ask(false, shared.path(), computer).value("error", ""), SharedFarmExchange::kNoComputer) << computer;
    }
    EXPECT_TRUE(panels.openRequests.empty());
    const json notAFolder = ask(false, shared.path() / "missing");
    EXPECT_EQ(notAFolder.value("ok", true), false) << notAFolder;
    EXPECT_EQ(watchesStarted, 0);
}

}  // namespace
}  // namespace orvane
