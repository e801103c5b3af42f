#include "store/durable_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/file_copy.h"
#include "tests/unit/store/store_test_support.h"

namespace orvane::testing {
namespace {

TEST(DurableFileTest, CreatesAndReplacesTheTargetWithExactlyTheBytes) {
    fakes::TemporaryFolder folder;
    const fs::path target = folder.path() / "export.csv";
    const std::string large(3 << 20, 'x');
    for (const std::string& bytes : {std::string("first"), std::string("a\0b\n", 4), large, std::string()}) {
        ASSERT_EQ(writeFileDurably(target, bytes), std::nullopt);
        EXPECT_EQ(readFile(target), bytes);
        EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"export.csv"});
    }
}

TEST(DurableFileTest, ANewFileGetsTheUsualPermissions) {
    fakes::TemporaryFolder folder;
    const mode_t previousMask = ::umask(022);
    ASSERT_EQ(writeFileDurably(folder.path() / "a.json", "{}"), std::nullopt);
    ::umask(previousMask);
    EXPECT_EQ(fs::status(folder.path() / "a.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(DurableFileTest, FailuresNameTheFileAndTheReasonAndLeaveEverythingAsItWas) {
    fakes::TemporaryFolder folder;
    const fs::path inMissingFolder = folder.path() / "gone" / "a.json";
    const fs::path folderInTheWay = folder.path() / "b.json";
    writeFile(folderInTheWay / "inside", "kept");

    struct Case {
        fs::path target;
        std::string reason;
    };
    for (const Case& c : {Case{inMissingFolder, "No such file or directory"}, Case{folderInTheWay, "Is a directory"}}) {
        std::optional<std::string> failure = writeFileDurably(c.target, "new");
        ASSERT_TRUE(failure.has_value()) << c.target;
        EXPECT_NE(failure->find(c.target.string()), std::string::npos) << *failure;
        EXPECT_NE(failure->find(c.reason), std::string::npos) << *failure;
    }
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"b.json"});
    EXPECT_EQ(readFile(folderInTheWay / "inside"), "kept");
}

// A child process that waits until it is killed; with `ended` it has already exited and is reaped.
pid_t childProcess(bool ended) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!ended) ::pause();
        ::_exit(0);
    }
    if (ended) ::waitpid(child, nullptr, 0);
    return child;
}

TEST(DurableFileTest, TheStoreRemovesAtItsStartOnlyTheTemporaryFilesOfWritersThatHaveEnded) {
    StoreFixture fixture;
    const pid_t ended = childProcess(true);
    const pid_t running = childProcess(false);
    ASSERT_GT(ended, 0);
    ASSERT_GT(running, 0);
    const std::string temporary = ".farm-data.json.saving-";
    const std::string endedWriter = temporary + std::to_string(ended) + "-";

    struct Entry {
        std::string name;
        bool folder;
        bool stays;
    };
    const std::vector<Entry> entries = {
        {"farm-data.json", false, true},
        {endedWriter + "3", false, false},
        {endedWriter + "12", false, false},
        {temporary + std::to_string(running) + "-0", false, true},  // a save may be under way there
        {temporary + std::to_string(::getpid()) + "-5", false, true},
        {endedWriter + "3.bak", false, true},
        {temporary + "0-1", false, true},
        {temporary + "-7-1", false, true},
        {temporary + "99999999999999999999-1", false, true},
        {".farm-data (previous).json.saving-" + std::to_string(ended) + "-1", false, true},
        {".hidden by the user", false, true},
        {endedWriter + "4", true, true},  // a folder by that name is not a file of ours
    };
    std::set<std::string> staying = {"Safety Snapshots"};
    for (const Entry& entry : entries) {
        const fs::path path = fixture.dataFolder() / entry.name;
        writeFile(entry.folder ? path / "inside" : path, "bytes");
        if (entry.stays) staying.insert(entry.name);
    }

    FarmStore store = fixture.makeStore();
    EXPECT_EQ(namesIn(store.folder()), staying);
    EXPECT_EQ(readFile(store.folder() / (endedWriter + "4") / "inside"), "bytes");

    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

TEST(FileCopyTest, CopiesWholeAndNeverReplacesAnExistingEntry) {
    fakes::TemporaryFolder folder;
    const std::string bytes(5 << 20, 'q');
    writeFile(folder.path() / "source", bytes);
    writeFile(folder.path() / "taken", "keep me");

    EXPECT_FALSE(copyFileExclusively(folder.path() / "source", folder.path() / "copy"));
    EXPECT_EQ(readFile(folder.path() / "copy"), bytes);
    EXPECT_EQ(copyFileExclusively(folder.path() / "source", folder.path() / "taken"), std::errc::file_exists);
    EXPECT_EQ(readFile(folder.path() / "taken"), "keep me");
    EXPECT_TRUE(copyFileExclusively(folder.path() / "missing", folder.path() / "other"));
    EXPECT_TRUE(copyFileExclusively(folder.path(), folder.path() / "other"));  // a folder is not a file
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"copy", "source", "taken"}));
}

}  // namespace
}  // namespace orvane::testing
