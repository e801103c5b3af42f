#include "web/shared_folder_watch.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/shared_folder.h"
#include "tests/support/fake_main_queue.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_files.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test_support::writeFile;

// A monitor that the test fires, as the system would for each step of a write.
struct FiredWatcher : platform::FolderWatcher {
    struct Watch : platform::FolderWatch {
        explicit Watch(FiredWatcher& owner) : owner(owner) {}
        ~Watch() override { owner.changed = nullptr; }
        FiredWatcher& owner;
    };
    std::unique_ptr<platform::FolderWatch> watch(const fs::path& folder, std::function<void()> callback) override {
        watched = folder;
        changed = std::move(callback);
        return std::make_unique<Watch>(*this);
    }
    void fire() const {
        if (changed) changed();
    }
    fs::path watched;
    std::function<void()> changed;
};

class SharedFolderWatchTest : public ::testing::Test {
protected:
    std::optional<std::string> listing() {
        auto files = listOtherComputersFiles(shared.path(), "c_office000001");
        if (auto* list = std::get_if<std::vector<SharedFile>>(&files)) return listingText(*list);
        return std::nullopt;
    }
    void kitchenWrites(const std::string& name, const std::string& text) {
        writeFile(shared.path() / "c_kitchen00001" / name, text);
    }

    test_support::TemporaryFolder shared;
    test_support::FakeMainQueue queue;
    FiredWatcher watcher;
    int told = 0;
};

TEST_F(SharedFolderWatchTest, AChangeOfAnotherComputersFilesIsToldOnceItSettles) {
    kitchenWrites("changes-00000001.jsonl", "1\n");
    SharedFolderWatch watch(queue, &watcher, [this] { return listing(); }, [this] { ++told; });
    watch.start(shared.path());
    EXPECT_EQ(watcher.watched, shared.path());

    kitchenWrites(".syncthing.changes-00000001.jsonl.tmp", "1\n2\n");
    watcher.fire();
    queue.advance(SharedFolderWatch::kSettleDelay);
    EXPECT_EQ(told, 0) << "a sync tool's temporary file is no change";

    kitchenWrites("changes-00000001.jsonl", "1\n2\n");
    for (int i = 0; i < 5; ++i) watcher.fire();
    queue.advance(SharedFolderWatch::kSettleDelay);
    EXPECT_EQ(told, 1) << "the steps of one write are told once";

    writeFile(shared.path() / "c_office000001" / "changes-00000001.jsonl", "own\n");
    watcher.fire();
    queue.advance(SharedFolderWatch::kSettleDelay);
    EXPECT_EQ(told, 1) << "this computer's own writes are not told back to it";
}

TEST_F(SharedFolderWatchTest, WithoutAMonitorThePeriodicLookFindsTheChange) {
    SharedFolderWatch watch(queue, nullptr, [this] { return listing(); }, [this] { ++told; });
    watch.start(shared.path());
    kitchenWrites("computer.json", "{}");
    queue.advance(SharedFolderWatch::kLookInterval - 0.5);
    EXPECT_EQ(told, 0);
    queue.advance(1);
    EXPECT_EQ(told, 1);
    // The folder gone (a stick taken out) is nothing to tell; the files back again with a change are.
    fs::rename(shared.path() / "c_kitchen00001", shared.path() / "away");
    queue.advance(SharedFolderWatch::kLookInterval);
    EXPECT_EQ(told, 2) << "the kitchen's files gone from the listing is a change";
    queue.advance(SharedFolderWatch::kLookInterval);
    EXPECT_EQ(told, 2);
}

TEST_F(SharedFolderWatchTest, ALookDueAfterTheWatchHasGoneDoesNothing) {
    {
        SharedFolderWatch watch(queue, &watcher, [this] { return listing(); }, [this] { ++told; });
        watch.start(shared.path());
        kitchenWrites("computer.json", "{}");
        watcher.fire();
    }
    EXPECT_FALSE(watcher.changed) << "dropping the watch ends the monitor";
    queue.advance(SharedFolderWatch::kLookInterval * 2);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

}  // namespace
}  // namespace orvane
