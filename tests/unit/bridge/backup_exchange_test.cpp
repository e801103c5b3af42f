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
    BackupExchange exchange{panels, store};
};

struct ZipEntry {
    std::string name;
    std::string bytes;
    unsigned type = AE_IFREG;
    std::string linkTarget = {};
};

void writeZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
    std::unique_ptr<archive, int (*)(archive*)> zip(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(zip.get());
    ASSERT_EQ(archive_write_open_filename(zip.get(), path.c_str()), ARCHIVE_OK);
    for (const auto& e : entries) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), e.name.c_str());
        archive_entry_set_filetype(entry.get(), e.type);
        archive_entry_set_perm(entry.get(), 0644);
        if (!e.linkTarget.empty()) archive_entry_set_symlink(entry.get(), e.linkTarget.c_str());
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(e.bytes.size()));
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
    std::string picture;
    for (unsigned i = 0; i < 300'000; ++i) picture += static_cast<char>(i * 7919u % 256u);
    const std::string document = R"({"schemaVersion":2,"photos":[{"id":"p_cow"},{"id":"p_calf"}],"name":"Cae Ŷr"})";
    ASSERT_EQ(office.store.writePhoto("p_cow", picture, "cow thumb"), std::nullopt);
    ASSERT_EQ(office.store.writePhoto("p_calf", "calf", "calf thumb"), std::nullopt);
    ASSERT_EQ(office.store.writePhoto("p_removed", "gone", "gone thumb"), std::nullopt);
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
    ASSERT_EQ(read.replies.size(), 1u);
    EXPECT_EQ(read.replies[0].value, (json{{"ok", true}, {"name", "Ploverly backup.zip"}, {"content", document}}));
    EXPECT_EQ(readWholeFile(kitchen.store.photoFolder() / "p_cow.jpg"), picture);
    EXPECT_EQ(readWholeFile(kitchen.store.photoFolder() / "p_cow.thumb.jpg"), "cow thumb");
    EXPECT_EQ(readWholeFile(kitchen.store.photoFolder() / "p_calf.thumb.jpg"), "calf thumb");
    EXPECT_FALSE(fs::exists(kitchen.store.photoFolder() / "p_removed.jpg")) << "a photo the document does not name";
    // The document is the page's to restore, after its snapshot: the shell wrote none of it.
    EXPECT_FALSE(fs::exists(kitchen.store.documentPath()));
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
    EXPECT_EQ(farm.exchange.read(file), (json{{"ok", true}, {"name", "old backup.json"}, {"content", R"({"schemaVersion":1,"photos":[]})"}}));
    test_support::writeFile(file, "{\"name\":\"\xff\"}");
    EXPECT_EQ(farm.exchange.read(file).value("ok", true), false);
}

TEST_F(BackupExchangeTest, AnArchiveWithEntriesOutsideTheLayoutLinksOrOversizedFilesIsRefusedWhole) {
    const ZipEntry document{"farm-data.json", "{}"};
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
    };
    const std::vector<Case> cases = {
        {"a path that leaves the folder", {document, {"Photos/../../evil.jpg", "x"}}},
        {"an absolute path", {document, {"/tmp/evil.json", "x"}}},
        {"a symbolic link", {document, {"Photos/p_a.jpg", "", AE_IFLNK, "/etc/passwd"}}},
        {"another folder", {document, {"Other/p_a.jpg", "x"}}},
        {"a name that is no photo", {document, {"Photos/readme.txt", "x"}}},
        {"a photo past the bound", {document, {"Photos/p_big.jpg", std::string((64u << 20) + 1, 'j')}}},
        {"two documents", {document, document}},
        {"no document", {{"Photos/p_a.jpg", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Farm farm(root.path() / c.what);
        const fs::path zip = root.path() / (std::string(c.what) + ".zip");
        writeZip(zip, c.entries);
        const json reply = farm.exchange.read(zip);
        EXPECT_EQ(reply.value("ok", true), false) << reply;
        EXPECT_FALSE(reply.contains("content")) << reply;
        EXPECT_FALSE(fs::exists(root.path() / "evil.jpg"));
        EXPECT_FALSE(fs::exists("/tmp/evil.json"));
    }
}

}  // namespace
}  // namespace orvane
