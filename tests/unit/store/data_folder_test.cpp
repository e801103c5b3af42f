/*
 * Checks which folder a store settles on when it is made, and what it creates, copies or leaves
 * alone there. The choice depends on the application support folders offered, and on whether the
 * new folder, the legacy one or both exist beforehand. Each test therefore prepares the disk first
 * and only then makes the store, because the decision is already visible once makeStore returns.
 * The last tests cover showing the folder to the user and the single shared store.
 */
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "store/farm_store.h"
#include "tests/unit/store/store_test_support.h"

namespace orvane::test_support {
namespace {

// Every file below `folder` with its bytes, for comparing whole trees.
std::map<std::string, std::string> treeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string relative = fs::relative(entry.path(), folder).string();
        // Folders get an entry of their own, so an empty or missing folder also makes two trees
        // differ. A file that cannot be read shows up as "?" instead of ending the walk.
        tree[relative] = entry.is_regular_file() ? readWholeFile(entry.path()).value_or("?") : "<folder>";
    }
    return tree;
}

class DataFolderTest : public ::testing::Test, protected StoreFixture {};

TEST_F(DataFolderTest, FirstStartCreatesTheEmptyDataFolderAndItsSnapshotFolder) {
    FarmStore store = makeStore();
    EXPECT_EQ(store.folder(), dataFolder());
    EXPECT_EQ(store.documentPath(), dataFolder() / "farm-data.json");
    // The lock file is absent from this set although treeOf finds it after a migration, so a
    // comparison through namesIn says nothing about that file.
    EXPECT_EQ(namesIn(dataFolder()), std::set<std::string>{"Safety Snapshots"});
    EXPECT_TRUE(namesIn(dataFolder() / "Safety Snapshots").empty());
    EXPECT_FALSE(fs::exists(legacyFolder()));
    EXPECT_EQ(store.queueLabel(), "kestovar.farm.store");
    EXPECT_EQ(store.lastRotation(), FarmStore::kNeverRotated);
}

TEST_F(DataFolderTest, WithoutApplicationSupportFoldersTheBaseIsUnderHome) {
    directories.supportDirectories.clear();
    FarmStore store = makeStore();
    EXPECT_EQ(store.folder(), root.path() / "home" / ".local" / "share" / "Orvane Ploverly");
    EXPECT_TRUE(fs::is_directory(store.folder() / "Safety Snapshots"));
}

TEST_F(DataFolderTest, OnlyTheFirstApplicationSupportFolderIsUsed) {
    directories.supportDirectories = {root.path() / "first", root.path() / "second"};
    // The second folder already holds a document, so a store that searched the list for existing
    // data would pick it. The expected folder is the first, which does not exist yet.
    writeFile(root.path() / "second" / "Orvane Ploverly" / "farm-data.json", "{}");
    FarmStore store = makeStore();
    EXPECT_EQ(store.folder(), root.path() / "first" / "Orvane Ploverly");
}

TEST_F(DataFolderTest, OnlyTheLegacyFolderIsCopiedWholeAndLeftAsItWas) {
    writeFile(legacyFolder() / "farm-data.json", R"({"animals":[1]})");
    writeFile(legacyFolder() / "farm-data (previous).json", "{}");
    writeFile(legacyFolder() / "Safety Snapshots" / "2030-01-01 00-00-00 old.json", "{\"a\":0}");
    // Together with the files above, this covers a document, a previous copy, a file in a
    // subfolder and a dot file, so a copy that skipped one kind would be noticed.
    writeFile(legacyFolder() / ".hidden", "h");
    auto legacyBefore = treeOf(legacyFolder());

    FarmStore store = makeStore();

    EXPECT_EQ(store.folder(), dataFolder());
    auto migrated = legacyBefore;
    migrated.emplace(".farm-data.lock", "");  // taken after the migration, in the new folder
    EXPECT_EQ(treeOf(dataFolder()), migrated);
    EXPECT_EQ(treeOf(legacyFolder()), legacyBefore);
    // Listing the base folder as well shows that the copying left no third, temporary folder
    // beside the two.
    EXPECT_EQ(namesIn(base()), (std::set<std::string>{"Kestovar Ploverly", "Orvane Ploverly"}));
}

TEST_F(DataFolderTest, WhenBothFoldersExistTheLegacyOneIsIgnored) {
    writeFile(legacyFolder() / "farm-data.json", "legacy");
    writeFile(dataFolder() / "farm-data.json", "current");
    FarmStore store = makeStore();
    EXPECT_EQ(store.folder(), dataFolder());
    EXPECT_EQ(readWholeFile(store.documentPath()), "current");
    // The legacy content is not merged in: there is no previous copy, and the document keeps the
    // text "current".
    EXPECT_EQ(namesIn(dataFolder()), (std::set<std::string>{"Safety Snapshots", "farm-data.json"}));
}

// A named pipe cannot be copied, so the copy fails after some files have been copied.
TEST_F(DataFolderTest, AFailedMigrationUsesTheLegacyFolderAndLeavesNoPartialCopy) {
    writeFile(legacyFolder() / "farm-data.json", "legacy");
    ASSERT_EQ(::mkfifo((legacyFolder() / "pipe").c_str(), 0644), 0);

    {
        // The inner scope ends this store before the next one is made, as a restart of the program
        // would.
        FarmStore store = makeStore();
        EXPECT_EQ(store.folder(), legacyFolder());
        EXPECT_TRUE(fs::is_directory(legacyFolder() / "Safety Snapshots"));
        EXPECT_FALSE(fs::exists(dataFolder()));
        // Nothing but the legacy folder may remain here. A partial copy at the new path would be
        // taken for the real data at the next start, because an existing new folder makes the
        // legacy one be ignored.
        EXPECT_EQ(namesIn(base()), std::set<std::string>{"Kestovar Ploverly"});
    }

    // The next start tries again, since nothing is at the new folder's path.
    fs::remove(legacyFolder() / "pipe");
    FarmStore store = makeStore();
    EXPECT_EQ(store.folder(), dataFolder());
    EXPECT_EQ(readWholeFile(dataFolder() / "farm-data.json"), "legacy");
}

TEST_F(DataFolderTest, RevealOpensTheFolderUntilThereIsADocumentThenSelectsIt) {
    FarmStore store = makeStore();
    // No document has been saved yet, so this call is the one expected to open the folder; the
    // call after the save selects the file.
    store.reveal();
    ASSERT_EQ(store.persist("{}"), std::nullopt);
    store.reveal();

    using Request = test_support::FakeWorkspace::Request;
    EXPECT_EQ(workspace.requests, (std::vector<Request>{Request::OpenFolder, Request::ShowFiles}));
    EXPECT_EQ(workspace.openedFolders, std::vector<fs::path>{dataFolder()});
    ASSERT_EQ(workspace.shownFiles.size(), 1u);
    EXPECT_EQ(workspace.shownFiles[0], std::vector<fs::path>{dataFolder() / "farm-data.json"});
}

TEST(SharedFarmStoreTest, IsMadeOnceFromTheProvidedEnvironmentWhateverThreadComesFirst) {
    StoreFixture fixture;
    // Has to come before the first call of shared(), which makes the store from these three
    // objects.
    FarmStore::provideSharedEnvironment(fixture.directories, fixture.clock, fixture.workspace);
    std::vector<FarmStore*> seen(8);
    std::vector<std::thread> threads;
    threads.reserve(seen.size());
    // Each thread writes only its own element and the vector is not resized meanwhile, so the
    // slots need no lock. They are read only after the joins.
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &FarmStore::shared(); });
    for (auto& thread : threads) thread.join();
    for (FarmStore* store : seen) EXPECT_EQ(store, seen[0]);
    EXPECT_EQ(seen[0]->folder(), fixture.dataFolder());
    EXPECT_TRUE(fs::is_directory(fixture.dataFolder() / "Safety Snapshots"));
}

}  // namespace
}  // namespace orvane::test_support
