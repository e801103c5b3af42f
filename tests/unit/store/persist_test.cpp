#include <gtest/gtest.h>

#include <vector>

#include "store/farm_store.h"
#include "tests/unit/store/store_test_support.h"

namespace orvane::test_support {
namespace {

class PersistTest : public ::testing::Test, protected StoreFixture {
protected:
    fs::path document() const { return dataFolder() / "farm-data.json"; }
    fs::path previous() const { return dataFolder() / "farm-data (previous).json"; }
};

TEST_F(PersistTest, TheFirstSaveWithoutADocumentDoesNotRotateAndTheNextOneDoes) {
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist(R"({"v":1})"), std::nullopt);
    EXPECT_EQ(readWholeFile(document()), R"({"v":1})");
    EXPECT_FALSE(fs::exists(previous()));
    EXPECT_EQ(store.lastRotation(), FarmStore::kNeverRotated);

    clock.advance(1);
    ASSERT_EQ(store.persist(R"({"v":2})"), std::nullopt);
    EXPECT_EQ(readWholeFile(previous()), R"({"v":1})");
    EXPECT_EQ(readWholeFile(document()), R"({"v":2})");
    EXPECT_EQ(store.lastRotation(), clock.now());
}

TEST_F(PersistTest, TheFirstSaveOfARunKeepsTheEarlierRunsDocumentAsThePreviousCopy) {
    writeFile(document(), "earlier run");
    writeFile(previous(), "older still");
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("this run"), std::nullopt);
    EXPECT_EQ(readWholeFile(previous()), "earlier run");
    EXPECT_EQ(readWholeFile(document()), "this run");
}

// The window runs from the last rotation, not from the last save, and needs more than 600 s.
TEST_F(PersistTest, SavesEverySixtySecondsRotateAtZeroSixHundredSixtyAndThirteenTwenty) {
    writeFile(document(), "t=-60");
    const double start = clock.now();
    FarmStore store = makeStore();
    std::vector<int> rotations;
    for (int t = 0; t <= 1500; t += 60) {
        clock.set(start + t);
        std::string before = readWholeFile(document()).value();
        double rotatedBefore = store.lastRotation();
        ASSERT_EQ(store.persist("t=" + std::to_string(t)), std::nullopt);
        if (store.lastRotation() != rotatedBefore) {
            rotations.push_back(t);
            EXPECT_EQ(readWholeFile(previous()), before) << "rotation at t=" << t;
        }
    }
    EXPECT_EQ(rotations, (std::vector<int>{0, 660, 1320}));
    EXPECT_EQ(readWholeFile(previous()), "t=1260");
}

TEST_F(PersistTest, AClockSetBackDoesNotRotateUntilItIsMoreThanSixHundredSecondsPastTheRotation) {
    writeFile(document(), "v0");
    FarmStore store = makeStore();
    const double rotatedAt = clock.now();
    ASSERT_EQ(store.persist("v1"), std::nullopt);

    const std::vector<std::pair<double, bool>> steps = {
        {-3600, false}, {-1, false}, {600, false}, {600.5, true}};
    for (auto [offset, rotates] : steps) {
        clock.set(rotatedAt + offset);
        double rotationBefore = store.lastRotation();
        ASSERT_EQ(store.persist("at " + std::to_string(offset)), std::nullopt);
        EXPECT_EQ(store.lastRotation() != rotationBefore, rotates) << "offset " << offset;
    }
    EXPECT_EQ(readWholeFile(previous()), "at 600.000000");
}

TEST_F(PersistTest, TheRotationTimeIsReadAfterTheCopy) {
    writeFile(document(), "v0");
    FarmStore store = makeStore();
    const double first = clock.now();
    clock.setStepPerRead(7);  // the check reads `first`, the second read after the copy reads first + 7
    ASSERT_EQ(store.persist("v1"), std::nullopt);
    clock.setStepPerRead(0);
    EXPECT_EQ(store.lastRotation(), first + 7);
}

TEST_F(PersistTest, TextIsStoredAsItsUtf8BytesWithNothingAdded) {
    FarmStore store = makeStore();
    const std::string text = "{\"name\":\"K\xC3\xBChe \xF0\x9F\x90\x84 e\xCC\x81\xE2\x80\x8B\",\"n\":\"\\u0000\"}";
    ASSERT_EQ(store.persist(text), std::nullopt);
    EXPECT_EQ(readWholeFile(document()), text);
    EXPECT_EQ(namesIn(dataFolder()), (std::set<std::string>{"Safety Snapshots", "farm-data.json"}));
}

TEST_F(PersistTest, AnEmptyTextIsRefusedAndNothingIsWrittenOrRotated) {
    writeFile(document(), "the farm");
    FarmStore store = makeStore();
    std::optional<platform::Failure> failure = store.persist("");
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->reason.empty());
    EXPECT_EQ(readWholeFile(document()), "the farm");
    EXPECT_FALSE(fs::exists(previous()));
    EXPECT_EQ(store.lastRotation(), FarmStore::kNeverRotated);
}

TEST_F(PersistTest, ARemovedDataFolderFailsTheSaveWithTheFileAndTheReason) {
    FarmStore store = makeStore();
    fs::remove_all(dataFolder());
    std::optional<platform::Failure> failure = store.persist("{}");
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->reason.find(document().string()), std::string::npos) << failure->reason;
    EXPECT_NE(failure->reason.find("No such file or directory"), std::string::npos) << failure->reason;
    EXPECT_FALSE(fs::exists(dataFolder()));
    EXPECT_EQ(store.lastRotation(), FarmStore::kNeverRotated);
}

// A folder in the document's place makes the final rename fail after the rotation has run.
TEST_F(PersistTest, AFailedWriteLeavesTheDocumentPathAsItWasAndNoTemporaryFile) {
    writeFile(document() / "inside", "kept");
    FarmStore store = makeStore();
    std::optional<platform::Failure> failure = store.persist("{}");
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->reason.find(document().string()), std::string::npos) << failure->reason;
    EXPECT_EQ(readWholeFile(document() / "inside"), "kept");
    EXPECT_EQ(namesIn(dataFolder()), (std::set<std::string>{"Safety Snapshots", "farm-data.json"}));
}

// A folder in the previous copy's place makes the rotation fail while the save goes through.
TEST_F(PersistTest, AFailedRotationKeepsTheOldCopyAndIsTriedAgainAtTheNextSave) {
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("first"), std::nullopt);
    writeFile(previous() / "inside", "kept");
    ASSERT_EQ(store.persist("second"), std::nullopt);
    EXPECT_EQ(readWholeFile(previous() / "inside"), "kept");
    EXPECT_EQ(store.lastRotation(), FarmStore::kNeverRotated);
    EXPECT_EQ(namesIn(dataFolder()), (std::set<std::string>{"Safety Snapshots", "farm-data.json",
                                                            "farm-data (previous).json"}));

    fs::remove_all(previous());
    clock.advance(1);
    ASSERT_EQ(store.persist("third"), std::nullopt);
    EXPECT_EQ(readWholeFile(previous()), "second");
    EXPECT_EQ(store.lastRotation(), clock.now());
}

TEST_F(PersistTest, ANewDocumentIsTheUsersAloneAndASavedOneKeepsTheModeTheUserGaveIt) {
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("first"), std::nullopt);
    const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(document()).permissions(), mine);
    EXPECT_EQ(fs::status(dataFolder()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(dataFolder() / "Safety Snapshots").permissions(), fs::perms::owner_all);
    fs::permissions(document(), mine | fs::perms::group_read);
    clock.advance(601);
    ASSERT_EQ(store.persist("second"), std::nullopt);
    EXPECT_EQ(fs::status(document()).permissions(), mine | fs::perms::group_read);
    EXPECT_EQ(fs::status(previous()).permissions(), mine | fs::perms::group_read);
}

}  // namespace
}  // namespace orvane::test_support
