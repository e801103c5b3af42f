// Back-ups written by the shell from the data folder and read back into another one: the document
// and its photos byte for byte, and archives that hold anything else refused whole.
#include "web/backup_exchange.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/farm_store.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_main_queue.h"
#include "tests/support/fake_panels.h"
#include "tests/support/fake_workspace.h"
#include "tests/support/temporary_folder.h"
#include "tests/unit/bridge/bridge_test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::RecordedReplies;

// A store of its own on a fresh application-support folder.
test_support::FakeDirectories directoriesIn(const fs::path& where) {
    test_support::FakeDirectories directories;
    directories.supportDirectories = {where};
    directories.home = where / "home";
    return directories;
}

struct Farm {
    explicit Farm(const fs::path& where) : directories(directoriesIn(where)) {}
    test_support::FakeDirectories directories;
    test_support::FakeClock clock{1'900'000'000.0};
    test_support::FakeWorkspace workspace;
    FarmStore store{directories, clock, workspace};
    test_support::FakePanels panels;
    test_support::FakeMainQueue mainQueue;
    BackupExchange exchange{panels, store, mainQueue};

    // The one reply to opening `file`, once the store's thread and the main queue have run.
    json open(const fs::path& file) {
        RecordedReplies read;
        exchange.read(file, read.callback());
        store.waitForPendingWrites();
        mainQueue.runPending();
        EXPECT_EQ(read.replies.size(), 1u);
        return read.replies.empty() ? json() : read.replies[0].value.value_or(json());
    }
};

// Every byte the data folder holds, in all its files.
std::uintmax_t bytesIn(const fs::path& folder) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) total += entry.file_size();
    }
    return total;
}

// A JPEG's first bytes, then `rest`.
std::string jpeg(const std::string& rest) { return std::string("\xFF\xD8\xFF\xE0", 4) + rest; }

struct ZipEntry {
    std::string name;
    std::string bytes;
    unsigned type = AE_IFREG;
    std::string linkTarget = {};
    std::int64_t declaredSize = -1;  // the size the entry's header states; by default its bytes'
};

enum class ZipCompression { Store, Deflate };

void writeZip(const fs::path& path, const std::vector<ZipEntry>& entries, ZipCompression compression = ZipCompression::Store) {
    std::unique_ptr<archive, int (*)(archive*)> zip(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(zip.get());
    if (compression == ZipCompression::Deflate) archive_write_zip_set_compression_deflate(zip.get());
    ASSERT_EQ(archive_write_open_filename(zip.get(), path.c_str()), ARCHIVE_OK);
    for (const auto& e : entries) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), e.name.c_str());
        archive_entry_set_filetype(entry.get(), e.type);
        archive_entry_set_perm(entry.get(), 0644);
        if (!e.linkTarget.empty()) archive_entry_set_symlink(entry.get(), e.linkTarget.c_str());
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(e.declaredSize >= 0 ? e.declaredSize : e.bytes.size()));
        ASSERT_EQ(archive_write_header(zip.get(), entry.get()), ARCHIVE_OK) << e.name;
        if (!e.bytes.empty()) archive_write_data(zip.get(), e.bytes.data(), e.bytes.size());
    }
    archive_write_close(zip.get());
}

class BackupExchangeTest : public ::testing::Test {
protected:
    test_support::TemporaryFolder root;
};

TEST_F(BackupExchangeTest, ABackUpWithPhotosRestoresIntoAnEmptyDataFolderByteForByte) {
    Farm office(root.path() / "office");
    std::string picture = jpeg("");
    for (unsigned i = 0; i < 300'000; ++i) picture += static_cast<char>(i * 7919u % 256u);
    const std::string document = R"({"schemaVersion":2,"photos":[{"id":"p_cow"},{"id":"p_calf"}],"name":"Cae Ŷr"})";
    ASSERT_EQ(office.store.writePhoto("p_cow", picture, jpeg("cow thumb")), std::nullopt);
    ASSERT_EQ(office.store.writePhoto("p_calf", jpeg("calf"), jpeg("calf thumb")), std::nullopt);
    ASSERT_EQ(office.store.writePhoto("p_removed", jpeg("gone"), jpeg("gone thumb")), std::nullopt);
    ASSERT_EQ(office.store.persist(document), std::nullopt);

    RecordedReplies written;
    office.exchange.backUp({{"action", "backup"}, {"filename", "../Ploverly backup.zip"}}, nullptr, written.callback());
    ASSERT_EQ(office.panels.saveRequests.size(), 1u);
    EXPECT_EQ(office.panels.saveRequests[0].options.nameFieldStringValue, "Ploverly backup.zip");
    const fs::path zip = root.path() / "stick" / "Ploverly backup.zip";
    fs::create_directories(zip.parent_path());
    office.panels.chooseSaveLocation(0, zip);
    ASSERT_EQ(written.replies.size(), 1u);
    EXPECT_EQ(written.replies[0].value, (json{{"ok", true}, {"path", zip.string()}}));

    Farm kitchen(root.path() / "kitchen");
    RecordedReplies read;
    kitchen.exchange.openBackup(nullptr, read.callback());
    kitchen.panels.chooseOpenFiles(0, {zip});
    EXPECT_TRUE(read.replies.empty()) << "the archive is read on the store's thread, not in the panel's answer";
    kitchen.store.waitForPendingWrites();
    kitchen.mainQueue.runPending();
    ASSERT_EQ(read.replies.size(), 1u);
    EXPECT_EQ(read.replies[0].value,
              (json{{"ok", true}, {"name", "Ploverly backup.zip"}, {"content", document}, {"photos", 4}}));
    // Until the farmer confirms, the photos wait beside the farm's own, which they do not join.
    EXPECT_FALSE(fs::exists(kitchen.store.photoFolder()));
    EXPECT_EQ(readWholeFile(kitchen.store.restoreStagingFolder() / "p_cow.jpg"), picture);

    ASSERT_EQ(kitchen.store.keepStagedPhotos(), std::nullopt);
    EXPECT_EQ(readWholeFile(kitchen.store.photoFolder() / "p_cow.jpg"), picture);
    EXPECT_EQ(readWholeFile(kitchen.store.photoFolder() / "p_cow.thumb.jpg"), jpeg("cow thumb"));
    EXPECT_EQ(readWholeFile(kitchen.store.photoFolder() / "p_calf.thumb.jpg"), jpeg("calf thumb"));
    EXPECT_FALSE(fs::exists(kitchen.store.photoFolder() / "p_removed.jpg")) << "a photo the document does not name";
    EXPECT_FALSE(fs::exists(kitchen.store.restoreStagingFolder()));
    // The document is the page's to restore, after its snapshot: the shell wrote none of it.
    EXPECT_FALSE(fs::exists(kitchen.store.documentPath()));

    // A second opening that the farmer cancels leaves nothing; nor does a restore left unfinished.
    EXPECT_EQ(kitchen.open(zip).value("photos", 0), 4);
    kitchen.store.discardStagedPhotos();
    EXPECT_FALSE(fs::exists(kitchen.store.restoreStagingFolder()));
    {
        Farm unfinished(root.path() / "hall");
        EXPECT_EQ(unfinished.open(zip).value("photos", 0), 4);
        EXPECT_TRUE(fs::exists(unfinished.store.restoreStagingFolder()));
    }
    Farm nextStart(root.path() / "hall");
    EXPECT_FALSE(fs::exists(nextStart.store.restoreStagingFolder())) << "a stale staging folder goes at start";
}

TEST_F(BackupExchangeTest, TheProposedNameIsANameThatShowsAsItIs) {
    Farm farm(root.path() / "farm");
    struct Case {
        json filename;
        std::string proposed;
    };
    for (const Case& c : std::vector<Case>{{"Ploverly backup 2026-03-01.zip", "Ploverly backup 2026-03-01.zip"},
                                           {".hidden.zip", "hidden.zip"},
                                           {"../..", BackupExchange::kDefaultFilename},
                                           {"back\nup\x01\x7F.zip", "backup.zip"},
                                           {"\u202Epiz.exe", "piz.exe"},
                                           {"\u2067.\u200F.zip", "zip"},
                                           {"", BackupExchange::kDefaultFilename},
                                           {7, BackupExchange::kDefaultFilename}}) {
        farm.panels.saveRequests.clear();
        farm.exchange.backUp({{"action", "backup"}, {"filename", c.filename}}, nullptr, [](auto&&...) {});
        ASSERT_EQ(farm.panels.saveRequests.size(), 1u);
        EXPECT_EQ(farm.panels.saveRequests[0].options.nameFieldStringValue, c.proposed) << c.filename;
    }
}

TEST_F(BackupExchangeTest, AnOlderJsonBackUpIsHandedOverAsItsText) {
    Farm farm(root.path() / "farm");
    const fs::path file = root.path() / "old backup.json";
    test_support::writeFile(file, R"({"schemaVersion":1,"photos":[]})");
    EXPECT_EQ(farm.open(file), (json{{"ok", true}, {"name", "old backup.json"},
                                     {"content", R"({"schemaVersion":1,"photos":[]})"}, {"photos", 0}}));
    test_support::writeFile(file, "{\"name\":\"\xff\"}");
    EXPECT_EQ(farm.open(file).value("ok", true), false);
}

// Each archive is refused before anything is written: the data folder holds as many bytes after
// as before, and no photo of it is there, staged or kept.
TEST_F(BackupExchangeTest, AnArchiveWithEntriesOutsideTheLayoutLinksOrOversizedFilesIsRefusedWhole) {
    const ZipEntry document{"farm-data.json", R"({"photos":[{"id":"p_a"},{"id":"p_b"}]})"};
    const ZipEntry photo{"Photos/p_a.jpg", jpeg("a")};
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
    };
    const std::vector<Case> cases = {
        {"a path that leaves the folder", {document, photo, {"Photos/../../evil.jpg", jpeg("x")}}},
        {"an absolute path", {document, photo, {"/tmp/evil.json", "x"}}},
        {"a symbolic link", {document, photo, {"Photos/p_b.jpg", "", AE_IFLNK, "/etc/passwd"}}},
        {"another folder", {document, {"Other/p_a.jpg", jpeg("x")}}},
        {"a name that is no photo", {document, photo, {"Photos/readme.txt", "x"}}},
        {"a photo past the bound", {photo, document, {"Photos/p_b.jpg", jpeg(std::string(16u << 20, 'j'))}}},
        {"a photo that is no JPEG", {photo, {"Photos/p_b.jpg", "GIF89a"}, document}},
        {"a photo the document does not list", {photo, {"Photos/p_other.jpg", jpeg("x")}, document}},
        {"a document that is not JSON", {photo, {"farm-data.json", "PK not a farm"}}},
        {"two documents", {document, photo, document}},
        {"no document", {photo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Farm farm(root.path() / c.what);
        ASSERT_EQ(farm.store.persist("{}"), std::nullopt);
        const std::uintmax_t before = bytesIn(farm.store.folder());
        const fs::path zip = root.path() / (std::string(c.what) + ".zip");
        writeZip(zip, c.entries);
        const json reply = farm.open(zip);
        EXPECT_EQ(reply.value("ok", true), false) << reply;
        EXPECT_FALSE(reply.contains("content")) << reply;
        EXPECT_EQ(bytesIn(farm.store.folder()), before);
        EXPECT_FALSE(fs::exists(farm.store.photoFolder()));
        EXPECT_FALSE(fs::exists(farm.store.restoreStagingFolder()));
        EXPECT_FALSE(fs::exists(root.path() / "evil.jpg"));
        EXPECT_FALSE(fs::exists("/tmp/evil.json"));
    }
}

// A small archive that declares or holds gigabytes: refused without writing a byte, and soon.
TEST_F(BackupExchangeTest, ASmallArchiveOfGigabytesWritesNothing) {
    const ZipEntry document{"farm-data.json", R"({"photos":[{"id":"p_a"},{"id":"p_b"}]})"};
    Farm farm(root.path() / "farm");
    ASSERT_EQ(farm.store.persist("{}"), std::nullopt);
    const std::uintmax_t before = bytesIn(farm.store.folder());

    // A good photo first, then one of 100 MiB of zeros after a JPEG's first bytes.
    const ZipEntry photo{"Photos/p_a.jpg", jpeg("a")};
    const fs::path holds = root.path() / "holds.zip";
    writeZip(holds, {document, photo, {"Photos/p_b.jpg", jpeg(std::string(100u << 20, '\0'))}}, ZipCompression::Deflate);
    const fs::path declares = root.path() / "declares.zip";  // an entry that says it is 6 GiB
    writeZip(declares, {document, photo, {"Photos/p_b.jpg", jpeg("small"), AE_IFREG, {}, std::int64_t{6} << 30}});
    for (const fs::path& zip : {holds, declares}) {
        SCOPED_TRACE(zip.filename().string());
        EXPECT_LT(fs::file_size(zip), 1u << 20);
        const json reply = farm.open(zip);
        EXPECT_EQ(reply.value("ok", true), false) << reply;
        EXPECT_EQ(bytesIn(farm.store.folder()), before);
        EXPECT_FALSE(fs::exists(farm.store.photoFolder()));
        EXPECT_FALSE(fs::exists(farm.store.restoreStagingFolder()));
    }
}

}  // namespace
}  // namespace orvane
