#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "store/farm_store.h"
#include "store/snapshot_pruning.h"
#include "tests/unit/store/store_test_support.h"

namespace orvane::test_support {
namespace {

class SnapshotTest : public ::testing::Test, protected StoreFixture {
protected:
    SnapshotTest() : zone_("UTC0") { clock.set(utcSeconds(2031, 7, 4, 9, 5, 3)); }

    fs::path snapshots() const { return dataFolder() / "Safety Snapshots"; }

    // `count` snapshot files a year before the clock, one a second.
    std::set<std::string> fillWithOldSnapshots(int count) {
        std::set<std::string> names;
        for (int i = 0; i < count; ++i) {
            std::string name = "2030-07-04 09-05-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " old.json";
            writeFile(snapshots() / name, "old");
            names.insert(name);
        }
        return names;
    }

private:
    TimeZoneOverride zone_;
};

TEST_F(SnapshotTest, CopiesTheDocumentOnDiskUnderTheDatedName) {
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist(R"({"herd":"all"})"), std::nullopt);
    EXPECT_EQ(store.snapshot("before import/restore"), std::nullopt);
    const std::string name = "2031-07-04 09-05-03 before import-restore.json";
    EXPECT_EQ(namesIn(snapshots()), std::set<std::string>{name});
    EXPECT_EQ(readWholeFile(snapshots() / name), R"({"herd":"all"})");
}

TEST_F(SnapshotTest, WithoutADocumentNothingIsAddedOrRemoved) {
    std::set<std::string> before = fillWithOldSnapshots(45);
    FarmStore store = makeStore();
    EXPECT_EQ(store.snapshot("x"), std::nullopt) << "without a document nothing can be lost";
    EXPECT_EQ(namesIn(snapshots()), before);
}

// A second state is a second snapshot, even within the same second under the same reason; its
// name sorts after the first, so that the oldest still goes first when the folder is full.
TEST_F(SnapshotTest, SnapshotsOfTheSameNameInOneSecondAreEachWrittenAndPrunedOldestFirst) {
    std::set<std::string> old = fillWithOldSnapshots(39);
    FarmStore store = makeStore();
    for (const char* state : {"first", "second", "third"}) {
        ASSERT_EQ(store.persist(state), std::nullopt);
        clock.advance(0.25);
        EXPECT_EQ(store.snapshot("same"), std::nullopt) << state;
    }
    const std::string first = "2031-07-04 09-05-03 same.json";
    const std::string second = "2031-07-04 09-05-03 same~02.json";
    const std::string third = "2031-07-04 09-05-03 same~03.json";
    EXPECT_EQ(readWholeFile(snapshots() / first), "first");
    EXPECT_EQ(readWholeFile(snapshots() / second), "second");
    EXPECT_EQ(readWholeFile(snapshots() / third), "third");
    std::set<std::string> expected(std::next(old.begin(), 2), old.end());
    expected.insert({first, second, third});
    EXPECT_EQ(namesIn(snapshots()), expected);

    // The folder is full: the next snapshot of that second takes the oldest file, not one of these.
    ASSERT_EQ(store.persist("fourth"), std::nullopt);
    EXPECT_EQ(store.snapshot("same"), std::nullopt);
    expected.erase(expected.begin());
    expected.insert("2031-07-04 09-05-03 same~04.json");
    EXPECT_EQ(namesIn(snapshots()), expected);
}

TEST_F(SnapshotTest, PastTheLastNumberedNameNoSnapshotIsWrittenAndTheFailureSaysSo) {
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("{}"), std::nullopt);
    writeFile(snapshots() / "2031-07-04 09-05-03 busy.json", "taken");
    for (int attempt = 2; attempt <= 99; ++attempt) {
        writeFile(snapshots() / ("2031-07-04 09-05-03 busy~" + std::string(attempt < 10 ? "0" : "") +
                                 std::to_string(attempt) + ".json"), "taken");
    }
    const auto failure = store.snapshot("busy");
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->reason.find("busy~99.json"), std::string::npos) << failure->reason;
}

TEST_F(SnapshotTest, AFolderOfFortyLosesItsSmallestNameWhenTheFortyFirstArrives) {
    std::set<std::string> expected = fillWithOldSnapshots(40);
    expected.erase(expected.begin());
    expected.insert("2031-07-04 09-05-03 new.json");
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("{}"), std::nullopt);
    EXPECT_EQ(store.snapshot("new"), std::nullopt);
    EXPECT_EQ(namesIn(snapshots()), expected);
}

TEST_F(SnapshotTest, AnOvergrownFolderIsCutToFortyInOneCallAndAHiddenEntryGoesFirst) {
    std::set<std::string> old = fillWithOldSnapshots(44);
    writeFile(snapshots() / ".DS_Store", "");
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("{}"), std::nullopt);
    EXPECT_EQ(store.snapshot("new"), std::nullopt);

    std::set<std::string> expected(std::next(old.begin(), 5), old.end());
    expected.insert("2031-07-04 09-05-03 new.json");
    EXPECT_EQ(namesIn(snapshots()), expected);
}

TEST_F(SnapshotTest, SubFoldersAreNeitherCountedNorRemoved) {
    std::set<std::string> expected = fillWithOldSnapshots(39);
    writeFile(snapshots() / "0000 kept by hand" / "inside.json", "mine");
    expected.insert("0000 kept by hand");
    expected.insert("2031-07-04 09-05-03 new.json");
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("{}"), std::nullopt);
    EXPECT_EQ(store.snapshot("new"), std::nullopt);
    EXPECT_EQ(namesIn(snapshots()), expected);  // 40 files and the folder
    EXPECT_EQ(readWholeFile(snapshots() / "0000 kept by hand" / "inside.json"), "mine");
}

TEST_F(SnapshotTest, ASnapshotWhoseNameSortsFirstInAFullFolderIsItselfRemoved) {
    std::set<std::string> before = fillWithOldSnapshots(40);
    clock.set(utcSeconds(2029, 1, 1, 0, 0, 0));
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("{}"), std::nullopt);
    EXPECT_EQ(store.snapshot("clock set back"), std::nullopt);
    EXPECT_EQ(namesIn(snapshots()), before);
}

TEST_F(SnapshotTest, ASnapshotThatCouldNotBeWrittenIsReportedWithTheFileAndTheReason) {
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("{}"), std::nullopt);
    fs::remove_all(snapshots());
    struct Case {
        std::string what;
        std::function<void()> arrange;
        std::string reason;
        std::set<std::string> namesAfter;
    };
    const std::vector<Case> cases = {
        {"a missing folder is not made again", [] {}, "No such file or directory", {"farm-data.json"}},
        {"a plain file in the folder's place", [&] { writeFile(snapshots(), "not a folder"); }, "Not a directory",
         {"Safety Snapshots", "farm-data.json"}},
    };
    for (const Case& c : cases) {
        c.arrange();
        const auto failure = store.snapshot("before import/restore");
        ASSERT_TRUE(failure.has_value()) << c.what;
        EXPECT_NE(failure->reason.find((snapshots() / "2031-07-04 09-05-03 before import-restore.json").string()),
                  std::string::npos) << failure->reason;
        EXPECT_NE(failure->reason.find(c.reason), std::string::npos) << failure->reason;
        EXPECT_EQ(namesIn(dataFolder()), c.namesAfter) << c.what;
    }
}

TEST_F(SnapshotTest, ControlCharactersBecomeDashesAndIllFormedUtf8IsWrittenAsReplacementCharacters) {
    std::set<std::string> old = fillWithOldSnapshots(40);
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("{}"), std::nullopt);
    EXPECT_EQ(store.snapshot(std::string("cut\0short\n", 10)), std::nullopt);
    EXPECT_EQ(store.snapshot(std::string(40, '\xC3')), std::nullopt);
    std::set<std::string> expected(std::next(old.begin(), 2), old.end());
    std::string replacement;
    for (int i = 0; i < 40; ++i) replacement += "\xEF\xBF\xBD";
    expected.insert("2031-07-04 09-05-03 " + replacement + ".json");
    expected.insert("2031-07-04 09-05-03 cut-short-.json");
    EXPECT_EQ(namesIn(snapshots()), expected);
}

TEST(SnapshotPruningTest, OrdersByScalarValuesAfterCanonicalCompositionAndKeepsTiesInListingOrder) {
    const std::string composed = "\xC3\xA9";    // é as one scalar, U+00E9
    const std::string decomposed = "e\xCC\x81";  // e and U+0301, the same text canonically
    const std::vector<std::string> names = {
        "z",                   // 0
        decomposed + "1",      // 1: sorts after "z" (U+00E9 > U+007A) once composed
        "f",                   // 2
        composed + "1",        // 3: equal to 1; listed later, so removed later
        ".hidden",             // 4
        "\xFF not utf-8",      // 5: ill-formed, ordered by its bytes, after everything above
        "2031-07-04 09-05-03 a.json",  // 6
    };
    EXPECT_EQ(namesToPrune(names, 0), (std::vector<std::size_t>{4, 6, 2, 0, 1, 3, 5}));
    EXPECT_EQ(namesToPrune(names, 3), (std::vector<std::size_t>{4, 6, 2, 0}));
    EXPECT_TRUE(namesToPrune(names, 7).empty());
    EXPECT_EQ(snapshotSortKey(decomposed), composed);

    // Many canonically equal names, among greater ones: they still go in listing order.
    std::vector<std::string> ties;
    std::vector<std::size_t> tieOrder;
    for (std::size_t i = 0; i < 64; ++i) {
        bool tie = i % 3 != 2;
        ties.push_back(tie ? (i % 2 ? composed : decomposed) : "\xE2\x80\xA0" + std::to_string(i));  // U+2020
        if (tie) tieOrder.push_back(i);
    }
    auto pruned = namesToPrune(ties, ties.size() - tieOrder.size());
    EXPECT_EQ(pruned, tieOrder);
}

}  // namespace
}  // namespace orvane::test_support
