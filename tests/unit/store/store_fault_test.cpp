// The store against real failures of the system: a full disk, a power cut, failing system calls
// and missing permissions. Each test skips, saying why, where the machine cannot set it up.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "store/farm_store.h"
#include "store/fd_io.h"
#include "tests/unit/store/store_test_support.h"

extern char** environ;

namespace orvane::test_support {
namespace {

struct CommandResult {
    int exitCode = -1;  // -1: not started or ended by a signal
    std::string output;  // standard output and error together
};

CommandResult run(const std::vector<std::string>& arguments) {
    CommandResult result;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned == 0) {
        if (const std::error_code error = readAll(pipeEnds[0], result.output))
            result.output += "\n(reading the output failed: " + error.message() + ")";
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    ::close(pipeEnds[0]);
    return result;
}

// The full path of a program, looked up in PATH and the system folders root's tools live in.
std::optional<std::string> findProgram(const std::string& name) {
    std::string folders = std::getenv("PATH") ? std::getenv("PATH") : "";
    folders += ":/usr/sbin:/sbin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// Unmounts on every way out of a test, so that no mount outlives it.
class Mount {
public:
    explicit Mount(fs::path point) : point_(std::move(point)) {}
    ~Mount() { unmount(); }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool unmount() {
        if (point_.empty()) return true;
        bool clean = ::umount2(point_.c_str(), 0) == 0 || ::umount2(point_.c_str(), MNT_DETACH) == 0;
        point_.clear();
        return clean;
    }

private:
    fs::path point_;
};

std::string noRootReason() { return "needs root to mount file systems and to switch users; CI runs as root"; }

std::set<std::string> onlyTheDocumentAndSnapshots() { return {"Safety Snapshots", "farm-data.json"}; }

TEST(StoreFaultTest, AFullDiskFailsTheSaveAndLeavesTheOldDocumentWholeWithNoTemporaryFile) {
    if (::geteuid() != 0) GTEST_SKIP() << noRootReason();
    test_support::TemporaryFolder root;
    const fs::path base = root.path() / "share";
    fs::create_directories(base);
    if (::mount("tmpfs", base.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    Mount tiny(base);

    test_support::FakeDirectories directories;
    directories.supportDirectories = {base};
    test_support::FakeClock clock(1'900'000'000.0);
    test_support::FakeWorkspace workspace;
    FarmStore store(directories, clock, workspace);
    const std::string old(std::size_t{600} * 1024, 'o');
    ASSERT_EQ(store.persist(old), std::nullopt);

    std::optional<platform::Failure> failure = store.persist(std::string(std::size_t{600} * 1024, 'n'));
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->reason.find(store.documentPath().string()), std::string::npos) << failure->reason;
    EXPECT_NE(failure->reason.find("No space left on device"), std::string::npos) << failure->reason;
    EXPECT_EQ(readWholeFile(store.documentPath()), old);
    // The rotation's copy did not fit either, and left no partial previous copy.
    EXPECT_EQ(namesIn(store.folder()), onlyTheDocumentAndSnapshots());

    const auto snapshotFailure = store.snapshot("disk full");
    ASSERT_TRUE(snapshotFailure.has_value()) << "a snapshot that did not fit was reported as taken";
    EXPECT_NE(snapshotFailure->reason.find("No space left on device"), std::string::npos) << snapshotFailure->reason;
    EXPECT_TRUE(namesIn(store.snapshotFolder()).empty()) << "a partial snapshot was left";
}

// A back-up whose photos would not leave the disk room to work is refused before a byte of it is
// written, however well made it is: the small disk holds as much after as before.
TEST(StoreFaultTest, ABackUpWhosePhotosDoNotFitTheFreeSpaceWritesNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << noRootReason();
    test_support::TemporaryFolder root;
    test_support::FakeClock clock(1'900'000'000.0);
    test_support::FakeWorkspace workspace;
    test_support::FakeDirectories office;
    office.supportDirectories = {root.path() / "office"};
    const fs::path zip = root.path() / "Ploverly backup.zip";
    {
        FarmStore source(office, clock, workspace);
        std::string document = R"({"photos":[)";
        for (int i = 0; i < 4; ++i) {
            const std::string id = "p_" + std::to_string(i);
            std::string picture = "\xFF\xD8\xFF\xE0" + std::string(std::size_t{15} << 20, static_cast<char>('a' + i));
            ASSERT_EQ(source.writePhoto(id, picture, "\xFF\xD8\xFF thumb"), std::nullopt);
            document += std::string(i ? "," : "") + R"({"id":")" + id + R"("})";
        }
        ASSERT_EQ(source.persist(document + "]}"), std::nullopt);
        ASSERT_EQ(source.backUpTo(zip), std::nullopt);
    }

    const fs::path base = root.path() / "share";
    fs::create_directories(base);
    if (::mount("tmpfs", base.c_str(), "tmpfs", 0, "size=96m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    Mount small(base);
    test_support::FakeDirectories kitchen;
    kitchen.supportDirectories = {base};
    FarmStore store(kitchen, clock, workspace);
    ASSERT_EQ(store.persist("{}"), std::nullopt);
    const auto availableBefore = fs::space(base).available;

    std::optional<BackupOpening> opened;
    store.openBackupInOrder(zip, [&](BackupOpening opening) { opened = std::move(opening); });
    store.waitForPendingWrites();
    ASSERT_TRUE(opened.has_value());
    ASSERT_TRUE(opened->failure.has_value()) << "60 MB of photos staged on a disk of 96 MB";
    EXPECT_NE(opened->failure->reason.find("free space"), std::string::npos) << opened->failure->reason;
    EXPECT_EQ(fs::space(base).available, availableBefore);
    EXPECT_EQ(namesIn(store.folder()), onlyTheDocumentAndSnapshots());
}

// A snapshot whose process is killed while it copies leaves no file under a snapshot's name:
// only a hidden temporary one, which the next store removes.
TEST(StoreFaultTest, AKillDuringASnapshotLeavesNoTornSnapshot) {
    StoreFixture fixture;
    const std::string document(std::size_t{64} << 20, 'd');
    writeFile(fixture.dataFolder() / "farm-data.json", document);
    fs::create_directories(fixture.dataFolder() / "Safety Snapshots");
    const pid_t child = ::fork();
    if (child == 0) {
        FarmStore store = fixture.makeStore();
        for (int i = 0;; ++i) {
            fixture.clock.advance(1);
            (void)store.snapshot("loop " + std::to_string(i));
        }
    }
    ASSERT_GT(child, 0);
    ::usleep(300 * 1000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    FarmStore after = fixture.makeStore();
    for (const auto& name : namesIn(after.snapshotFolder())) {
        EXPECT_NE(name[0], '.') << "a temporary file outlived the next start: " << name;
        EXPECT_EQ(fs::file_size(after.snapshotFolder() / name), document.size()) << name << " is torn";
    }
}

// A photo write killed part way leaves no photo file that is not whole.
TEST(StoreFaultTest, AKillDuringAPhotoWriteLeavesNoTornPhoto) {
    StoreFixture fixture;
    const std::string picture(std::size_t{16} << 20, 'j');
    const pid_t child = ::fork();
    if (child == 0) {
        FarmStore store = fixture.makeStore();
        for (int i = 0;; ++i) (void)store.writePhoto("p_" + std::to_string(i), picture, picture);
    }
    ASSERT_GT(child, 0);
    ::usleep(300 * 1000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    FarmStore after = fixture.makeStore();
    for (const auto& name : namesIn(after.photoFolder())) {
        EXPECT_NE(name[0], '.') << "a temporary file outlived the next start: " << name;
        EXPECT_EQ(fs::file_size(after.photoFolder() / name), picture.size()) << name << " is torn";
    }
}

TEST(StoreFaultTest, AfterAPowerCutTheSavedDocumentItsPreviousCopyAndItsSnapshotAreWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << noRootReason();
    auto mkfs = findProgram("mkfs.xfs");
    auto xfsIo = findProgram("xfs_io");
    if (!mkfs || !xfsIo) GTEST_SKIP() << "needs mkfs.xfs and xfs_io (Debian package xfsprogs)";
    test_support::TemporaryFolder root("/var/tmp");
    const fs::path image = root.path() / "xfs.img";
    const fs::path base = root.path() / "share";
    fs::create_directories(base);
    { std::ofstream(image).close(); }
    fs::resize_file(image, 320ull << 20);  // sparse; mkfs.xfs wants at least 300 MB
    CommandResult made = run({*mkfs, "-q", "-f", image.string()});
    if (made.exitCode != 0) GTEST_SKIP() << "mkfs.xfs failed: " << made.output;
    CommandResult mounted = run({"mount", "-o", "loop", image.string(), base.string()});
    if (mounted.exitCode != 0) GTEST_SKIP() << "cannot loop-mount an XFS image: " << mounted.output;
    auto firstMount = std::make_unique<Mount>(base);

    fs::path documentPath;
    fs::path snapshotPath;
    std::string saved;
    {
        test_support::FakeDirectories directories;
        directories.supportDirectories = {base};
        test_support::FakeClock clock(1'900'000'000.0);
        test_support::FakeWorkspace workspace;
        FarmStore store(directories, clock, workspace);
        documentPath = store.documentPath();
        ASSERT_EQ(store.persist("{\"old\":true}"), std::nullopt);
        ASSERT_EQ(store.writePhoto("p_cow", std::string(300'000, 'j'), "thumb"), std::nullopt);
        for (int i = 0; i < 40000; ++i) saved += "{\"animal\":" + std::to_string(i) + "},";
        ASSERT_EQ(store.persist(saved), std::nullopt);
        ASSERT_EQ(store.snapshot("before import/restore"), std::nullopt);
        snapshotPath = store.snapshotFolder() / namesIn(store.snapshotFolder()).begin()->c_str();
    }
    // Without -f the log is not flushed: whatever was not on the disk yet is lost, as at a power cut.
    CommandResult shutdown = run({*xfsIo, "-x", "-c", "shutdown", base.string()});
    ASSERT_EQ(shutdown.exitCode, 0) << shutdown.output;
    ASSERT_TRUE(firstMount->unmount());
    firstMount.reset();

    CommandResult remounted = run({"mount", "-o", "loop", image.string(), base.string()});
    ASSERT_EQ(remounted.exitCode, 0) << remounted.output;
    Mount secondMount(base);
    EXPECT_EQ(readWholeFile(documentPath), saved);
    EXPECT_EQ(readWholeFile(snapshotPath), saved) << "the snapshot answered as taken did not survive";
    EXPECT_EQ(readWholeFile(documentPath.parent_path() / "farm-data (previous).json"), "{\"old\":true}");
    EXPECT_EQ(readWholeFile(documentPath.parent_path() / "Photos" / "p_cow.jpg"), std::string(300'000, 'j'))
        << "a photo answered as written did not survive";
    EXPECT_EQ(readWholeFile(documentPath.parent_path() / "Photos" / "p_cow.thumb.jpg"), "thumb");
    EXPECT_EQ(namesIn(documentPath.parent_path()),
              (std::set<std::string>{"Photos", "Safety Snapshots", "farm-data.json", "farm-data (previous).json"}));
}

class ProbeTest : public ::testing::Test {
protected:
    // A data folder holding an old document, and a text file holding the new one.
    void prepare(const fs::path& where) {
        base_ = where / "share";
        dataFolder_ = base_ / "Orvane Ploverly";
        writeFile(dataFolder_ / "farm-data.json", "old");
        fs::create_directories(dataFolder_ / "Safety Snapshots");
        textFile_ = where / "new.json";
        writeFile(textFile_, "{\"new\":true}");
    }
    void expectFailedAndUnchanged(const CommandResult& result, const std::string& reason,
                                  const std::set<std::string>& names) {
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_NE(result.output.find((dataFolder_ / "farm-data.json").string()), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(reason), std::string::npos) << result.output;
        EXPECT_EQ(readWholeFile(dataFolder_ / "farm-data.json"), "old");
        EXPECT_EQ(namesIn(dataFolder_), names);
    }

    fs::path base_, dataFolder_, textFile_;
};

// A failed fsync must not be followed by the rename: the old document must still be in place.
TEST_F(ProbeTest, FailingFsyncOrRenameLeavesTheOldDocumentAndNoTemporaryFile) {
    auto fiuRun = findProgram("fiu-run");
    if (!fiuRun) GTEST_SKIP() << "needs fiu-run (Debian package fiu-utils)";
    struct Case {
        const char* failurePoint;
        int error;
    };
    for (Case c : {Case{"posix/io/sync/fsync", EIO}, Case{"posix/io/dir/rename", ENOSPC}}) {
        SCOPED_TRACE(c.failurePoint);
        test_support::TemporaryFolder root;
        prepare(root.path());
        std::string enable = "enable name=" + std::string(c.failurePoint) + ",failinfo=" + std::to_string(c.error);
        CommandResult result =
            run({*fiuRun, "-x", "-f", "", "-c", enable, STORE_FAULT_PROBE, base_.string(), textFile_.string()});
        // The rotation goes through the same fsync and rename, so it fails first and leaves no
        // previous copy, not even a partial one.
        expectFailedAndUnchanged(result, std::strerror(c.error), onlyTheDocumentAndSnapshots());
    }
}

TEST_F(ProbeTest, AUserWithoutWritePermissionGetsTheSystemsReasonAndTheDocumentStays) {
    if (::geteuid() != 0) GTEST_SKIP() << noRootReason();
    auto setpriv = findProgram("setpriv");
    if (!setpriv) GTEST_SKIP() << "needs setpriv (Debian package util-linux)";
    test_support::TemporaryFolder root("/var/tmp");
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    prepare(root.path());
    // The probe is copied beside the data so that the other user can run it wherever the build is.
    const fs::path probe = root.path() / "store_fault_probe";
    fs::copy_file(STORE_FAULT_PROBE, probe);
    fs::permissions(probe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);

    CommandResult result = run({*setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", probe.string(),
                                base_.string(), textFile_.string()});
    if (result.exitCode != 0 && result.exitCode != 1)
        GTEST_SKIP() << "cannot run the probe as user 65534: " << result.output;
    expectFailedAndUnchanged(result, "Permission denied", onlyTheDocumentAndSnapshots());
}

}  // namespace
}  // namespace orvane::test_support
