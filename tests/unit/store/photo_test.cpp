// Photos as files of the data folder: written durably once, never rewritten, and removed only
// when neither the document, its previous copy nor any snapshot names them.
#include <gtest/gtest.h>

#include <vector>

#include "store/farm_store.h"
#include "store/photo_files.h"
#include "tests/unit/store/store_test_support.h"

namespace orvane::test_support {
namespace {

TEST(PhotoFilesTest, AnIdIsANameNeverAPath) {
    for (const char* id : {"p_abc123", "P-0_z", "x"}) EXPECT_TRUE(isValidPhotoId(id)) << id;
    const std::string tooLong(kLongestPhotoId + 1, 'a');
    for (const std::string& id : std::vector<std::string>{"", "..", ".", "p_a/b", "p_a.b", "/etc/passwd", "p a", "p%2e", "p\\a", tooLong,
                                 std::string("p\0a", 3)}) {
        EXPECT_FALSE(isValidPhotoId(id)) << id;
    }
    EXPECT_EQ(parsePhotoFileName("p_1.thumb.jpg")->size, PhotoSize::Thumbnail);
    EXPECT_EQ(parsePhotoFileName("p_1.jpg")->id, "p_1");
    for (const char* name : {"p_1.png", ".kv-writing-0000000001-0000000001", "a.b.jpg", ".jpg", "p_1.thumb"})
        EXPECT_FALSE(parsePhotoFileName(name)) << name;
}

TEST(PhotoStoreTest, APhotoIsWrittenOnceAsItsTwoFilesAndNeverRewritten) {
    StoreFixture fixture;
    FarmStore store = fixture.makeStore();
    EXPECT_EQ(store.writePhoto("p_1", "full bytes", "thumb"), std::nullopt);
    EXPECT_EQ(readWholeFile(store.photoFolder() / "p_1.jpg"), "full bytes");
    EXPECT_EQ(readWholeFile(store.photoFolder() / "p_1.thumb.jpg"), "thumb");
    EXPECT_EQ(fs::status(store.photoFolder() / "p_1.jpg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A retry of the same photo finds it done; other bytes under its id are refused.
    EXPECT_EQ(store.writePhoto("p_1", "full bytes", "thumb"), std::nullopt);
    const auto different = store.writePhoto("p_1", "other bytes", "thumb");
    ASSERT_TRUE(different.has_value());
    EXPECT_NE(different->reason.find("different photo"), std::string::npos) << different->reason;
    EXPECT_EQ(readWholeFile(store.photoFolder() / "p_1.jpg"), "full bytes");

    EXPECT_TRUE(store.writePhoto("../farm-data", "x", "y").has_value());
    EXPECT_TRUE(store.writePhoto("p_2", "", "y").has_value());
    EXPECT_EQ(namesIn(store.photoFolder()), (std::set<std::string>{"p_1.jpg", "p_1.thumb.jpg"}));
    EXPECT_EQ(readWholeFile(store.documentPath()), std::nullopt);
}

// Snapshots copy the document only: however many photos, a snapshot is the document's size.
TEST(PhotoStoreTest, SnapshotsAndThePreviousCopyHoldTheDocumentOnly) {
    StoreFixture fixture;
    FarmStore store = fixture.makeStore();
    ASSERT_EQ(store.writePhoto("p_big", std::string(400'000, 'j'), "t"), std::nullopt);
    const std::string document = R"({"photos":[{"id":"p_big"}]})";
    ASSERT_EQ(store.persist(document), std::nullopt);
    ASSERT_EQ(store.persist(document), std::nullopt);
    ASSERT_EQ(store.snapshot("before restore"), std::nullopt);
    for (const auto& name : namesIn(store.snapshotFolder()))
        EXPECT_EQ(fs::file_size(store.snapshotFolder() / name), document.size());
    EXPECT_EQ(fs::file_size(store.previousCopyPath()), document.size());
}

TEST(PhotoStoreTest, TidyingKeepsEveryPhotoThatTheDocumentItsPreviousCopyOrASnapshotNames) {
    StoreFixture fixture;
    const fs::path photos = fixture.dataFolder() / "Photos";
    for (const char* id : {"p_doc", "p_prev", "p_snap", "p_gone", "p_noted"}) {
        writeFile(photos / (std::string(id) + ".jpg"), "j");
        writeFile(photos / (std::string(id) + ".thumb.jpg"), "t");
    }
    writeFile(photos / "holiday.png", "the user's own file");
    writeFile(fixture.dataFolder() / "farm-data.json",
              R"({"photos":[{"id":"p_doc"}],"animals":[{"notes":"see \"p_gone\" and p_gone","photoIds":[]}]})");
    writeFile(fixture.dataFolder() / "farm-data (previous).json", R"({"photos":[{"id":"p_prev"}]})");
    writeFile(fixture.dataFolder() / "Safety Snapshots" / "2031-07-04 09-05-03 before.json", R"({"a":["p_snap"]})");
    fs::create_directories(fixture.dataFolder() / "Safety Snapshots" / "a folder");
    FarmStore store = fixture.makeStore();
    ASSERT_EQ(store.writePhoto("p_new", "j", "t"), std::nullopt);

    const PhotoTidyResult result = store.tidyPhotos();
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(result.removed, 4u);
    // An escaped quote inside a note is not a string's end: "p_gone" there is no whole string,
    // and nothing names "p_noted".
    EXPECT_EQ(namesIn(photos), (std::set<std::string>{"holiday.png", "p_doc.jpg", "p_doc.thumb.jpg", "p_prev.jpg",
                                                       "p_prev.thumb.jpg", "p_snap.jpg", "p_snap.thumb.jpg",
                                                       "p_new.jpg", "p_new.thumb.jpg"}));
}

}  // namespace
}  // namespace orvane::test_support
