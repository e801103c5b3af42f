#include "platform/gtk/gtk_folder_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/gtk/gtk_main_queue.h"
#include "store/shared_folder.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_files.h"
#include "web/shared_folder_watch.h"

namespace orvane::gtk {
namespace {

namespace fs = std::filesystem;
using test_support::runUntil;
using test_support::writeFile;

// A sync tool writes a temporary file and renames it into place.
void syncToolWrites(const fs::path& target, const std::string& text) {
    const fs::path temporary = target.parent_path() / (".syncthing." + target.filename().string() + ".tmp");
    writeFile(temporary, text);
    fs::rename(temporary, target);
}

TEST(GtkFolderWatcherTest, TellsOfFilesRenamedIntoAComputersFolderMadeAfterTheWatchBegan) {
    test_support::TemporaryFolder shared;
    GtkFolderWatcher watcher;
    int changes = 0;
    auto watch = watcher.watch(shared.path(), [&] { ++changes; });
    ASSERT_TRUE(watch);

    fs::create_directory(shared.path() / "c_kitchen00001");
    ASSERT_TRUE(runUntil([&] { return changes > 0; }, 10)) << "a new computer's folder";
    changes = 0;
    syncToolWrites(shared.path() / "c_kitchen00001" / "changes-00000001.jsonl", "1\n");
    EXPECT_TRUE(runUntil([&] { return changes > 0; }, 10)) << "a file one level down, renamed into place";

    watch.reset();
    changes = 0;
    syncToolWrites(shared.path() / "c_kitchen00001" / "changes-00000002.jsonl", "2\n");
    runUntil([] { return false; }, 1.5);
    EXPECT_EQ(changes, 0) << "a watch dropped tells nothing more";
}

TEST(GtkFolderWatcherTest, TheSharedFolderWatchTellsThePageOnceForAnotherComputersWrite) {
    test_support::TemporaryFolder shared;
    fs::create_directory(shared.path() / "c_kitchen00001");
    fs::create_directory(shared.path() / "c_office000001");
    GtkFolderWatcher watcher;
    GtkMainQueue queue;
    int told = 0;
    SharedFolderWatch watch(
        queue, &watcher,
        [&]() -> std::optional<std::string> {
            auto files = listOtherComputersFiles(shared.path(), "c_office000001");
            if (auto* list = std::get_if<std::vector<SharedFile>>(&files)) return listingText(*list);
            return std::nullopt;
        },
        [&] { ++told; });
    watch.start(shared.path());

    writeFile(shared.path() / "c_office000001" / "changes-00000001.jsonl", "own\n");
    runUntil([] { return false; }, SharedFolderWatch::kSettleDelay + 1);
    EXPECT_EQ(told, 0) << "this computer's own write";
    syncToolWrites(shared.path() / "c_kitchen00001" / "changes-00000001.jsonl", "1\n");
    EXPECT_TRUE(runUntil([&] { return told == 1; }, 10));
    runUntil([] { return false; }, SharedFolderWatch::kSettleDelay + 0.5);
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace orvane::gtk
