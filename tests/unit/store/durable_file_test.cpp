#include "store/durable_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/unit/store/store_test_support.h"

namespace orvane::test_support {
namespace {

TEST(DurableFileTest, CreatesAndReplacesTheTargetWithExactlyTheBytes) {
    test_support::TemporaryFolder folder;
    const fs::path target = folder.path() / "export.csv";
    const std::string large(3 << 20, 'x');
    for (const std::string& bytes : {std::string("first"), std::string("a\0b\n", 4), large, std::string()}) {
        ASSERT_EQ(writeFileDurably(target, bytes), std::nullopt);
        EXPECT_EQ(readWholeFile(target), bytes);
        EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"export.csv"});
    }
}

// Runs `body` in a child process, whose umask and first read of it are its own; true when it ran.
bool ranInChildProcess(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DurableFileTest, ANewFileGetsTheModeAskedLessTheStartUmaskAndAReplacedOneKeepsItsOwn) {
    test_support::TemporaryFolder folder;
    const fs::path target = folder.path() / "a.json";
    // The mask is read once: a later change of it (here to 077) is not taken up by a write, and
    // no write sets it, so no other thread's new file is ever made under a mask of 0.
    ASSERT_TRUE(ranInChildProcess([&] {
        ::umask(022);
        static_cast<void>(processUmask());
        ::umask(077);
        if (writeFileDurably(folder.path() / "usual.csv", "{}") || writeFileDurably(target, "{}", 0600)) ::_exit(1);
        if (::umask(077) != 077) ::_exit(2);
    }));
    const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(folder.path() / "usual.csv").permissions(),
              mine | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(fs::status(target).permissions(), mine);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(writeFileDurably(target, "{\"v\":2}", 0600), std::nullopt);
    EXPECT_EQ(fs::status(target).permissions(), mine | fs::perms::group_read);
}

TEST(DurableFileTest, FailuresNameTheFileAndTheReasonAndLeaveEverythingAsItWas) {
    test_support::TemporaryFolder folder;
    const fs::path inMissingFolder = folder.path() / "gone" / "a.json";
    const fs::path folderInTheWay = folder.path() / "b.json";
    writeFile(folderInTheWay / "inside", "kept");

    struct Case {
        fs::path target;
        std::string reason;
    };
    for (const Case& c : {Case{inMissingFolder, "No such file or directory"}, Case{folderInTheWay, "Is a directory"}}) {
        std::optional<platform::Failure> failure = writeFileDurably(c.target, "new");
        ASSERT_TRUE(failure.has_value()) << c.target;
        EXPECT_NE(failure->reason.find(c.target.string()), std::string::npos) << failure->reason;
        EXPECT_NE(failure->reason.find(c.reason), std::string::npos) << failure->reason;
    }
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"b.json"});
    EXPECT_EQ(readWholeFile(folderInTheWay / "inside"), "kept");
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

TEST(DurableFileTest, TemporaryNamesAreShortAndOfOneLengthSoALongTargetNameStillWorks) {
    EXPECT_EQ(temporaryFileName(7, 3), ".kv-writing-0000000007-0000000003");
    EXPECT_EQ(temporaryFileName(4194304, 99999).size(), temporaryFileName(1, 0).size());
    test_support::TemporaryFolder folder;
    const fs::path longest = folder.path() / std::string(255, 'n');
    ASSERT_EQ(writeFileDurably(longest, "x"), std::nullopt);
    EXPECT_EQ(readWholeFile(longest), "x");
}

TEST(DurableFileTest, TheStoreRemovesAtItsStartOnlyTheTemporaryFilesOfWritersThatHaveEnded) {
    StoreFixture fixture;
    const pid_t ended = childProcess(true);
    const pid_t running = childProcess(false);
    ASSERT_GT(ended, 0);
    ASSERT_GT(running, 0);
    const std::string endedWriter = temporaryFileName(ended, 3);

    struct Entry {
        std::string name;
        bool folder;
        bool stays;
    };
    const std::vector<Entry> entries = {
        {"farm-data.json", false, true},
        {endedWriter, false, false},
        {temporaryFileName(ended, 12), false, false},
        {"Safety Snapshots/" + temporaryFileName(ended, 4), false, false},
        {temporaryFileName(running, 0), false, true},  // a write may be under way there
        {temporaryFileName(::getpid(), 5), false, true},
        {endedWriter + ".bak", false, true},
        {".kv-writing-0000000000-0000000001", false, true},
        {".kv-writing-" + std::to_string(ended) + "-1", false, true},
        {".kv-writing-99999999999-0000000001", false, true},
        {".hidden by the user", false, true},
        {"Safety Snapshots/" + temporaryFileName(running, 1), false, true},
        {temporaryFileName(ended, 4), true, true},  // a folder by that name is not a file of ours
    };
    std::set<std::string> staying = {"Safety Snapshots", "Safety Snapshots/"};
    for (const Entry& entry : entries) {
        const fs::path path = fixture.dataFolder() / entry.name;
        writeFile(entry.folder ? path / "inside" : path, "bytes");
        if (entry.stays) staying.insert(entry.name);
    }

    FarmStore store = fixture.makeStore();
    std::set<std::string> left = namesIn(store.folder());
    for (const auto& name : namesIn(store.snapshotFolder())) left.insert("Safety Snapshots/" + name);
    left.insert("Safety Snapshots/");
    EXPECT_EQ(left, staying);
    EXPECT_EQ(readWholeFile(store.folder() / temporaryFileName(ended, 4) / "inside"), "bytes");

    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

TEST(DurableCopyTest, CopiesWholeWithTheSourcesModeAndNeverReplacesWhenAskedNotTo) {
    test_support::TemporaryFolder folder;
    const std::string bytes(5 << 20, 'q');
    writeFile(folder.path() / "source", bytes);
    fs::permissions(folder.path() / "source", fs::perms::owner_read | fs::perms::owner_write);
    writeFile(folder.path() / "taken", "keep me");

    EXPECT_EQ(copyFileDurably(folder.path() / "source", folder.path() / "copy", Placing::NeverReplace), std::nullopt);
    EXPECT_EQ(readWholeFile(folder.path() / "copy"), bytes);
    EXPECT_EQ(fs::status(folder.path() / "copy").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const auto taken = copyFileDurably(folder.path() / "source", folder.path() / "taken", Placing::NeverReplace);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->cause, std::errc::file_exists);
    EXPECT_EQ(readWholeFile(folder.path() / "taken"), "keep me");
    EXPECT_NE(copyFileDurably(folder.path() / "missing", folder.path() / "other", Placing::Replace), std::nullopt);
    EXPECT_NE(copyFileDurably(folder.path(), folder.path() / "other", Placing::Replace), std::nullopt);  // no file
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"copy", "source", "taken"}));
    EXPECT_EQ(copyFileDurably(folder.path() / "source", folder.path() / "taken", Placing::Replace), std::nullopt);
    EXPECT_EQ(readWholeFile(folder.path() / "taken"), bytes);
}

}  // namespace
}  // namespace orvane::test_support
