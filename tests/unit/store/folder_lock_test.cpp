/*
 * Checks that one store at a time may write to a data folder, which it secures with a lock on a
 * file inside that folder. A store that finds the lock taken, or cannot open the file, is still
 * made, but its saves fail. The lock lasts as long as the store, so the tests control it through
 * the scope and order of the store objects.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include "store/farm_store.h"
#include "store/file_descriptor.h"
#include "store/store_layout.h"
#include "tests/unit/store/store_test_support.h"

namespace orvane::test_support {
namespace {

class FolderLockTest : public ::testing::Test, protected StoreFixture {};

TEST_F(FolderLockTest, TheFirstStoreIsTheWriterAndASecondOneOnTheSameFolderWritesNothing) {
    FarmStore first = makeStore();
    ASSERT_EQ(first.lock().state(), FolderLock::State::Held);
    ASSERT_EQ(first.persist("{\"first\":true}"), std::nullopt);
    EXPECT_TRUE(fs::exists(dataFolder() / kLockFileName));

    FarmStore second = makeStore();
    EXPECT_EQ(second.lock().state(), FolderLock::State::Busy);
    // A value here is a failure text, so both calls must be refused. The checks below confirm that
    // the refusal came before anything was written.
    EXPECT_TRUE(second.persist("{\"second\":true}").has_value());
    EXPECT_TRUE(second.snapshot("second").has_value());
    EXPECT_EQ(readWholeFile(dataFolder() / "farm-data.json"), "{\"first\":true}");
    EXPECT_TRUE(namesIn(dataFolder() / "Safety Snapshots").empty());
}

TEST_F(FolderLockTest, TheLockEndsWithTheStoreAndIsNotInheritedByChildren) {
    { FarmStore first = makeStore(); }
    FarmStore again = makeStore();
    EXPECT_EQ(again.lock().state(), FolderLock::State::Held);
    // Another open file description of the lock file, as another process would have.
    {
        const FileDescriptor other(::open((dataFolder() / kLockFileName).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(other.valid());
        // LOCK_NB makes the call return at once instead of waiting for a lock that this same test
        // holds through its store.
        EXPECT_NE(::flock(other.get(), LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }

    int lockDescriptors = 0;
    // On Linux each entry here is a link from a descriptor number to its file. The probe above is
    // already closed, so the store's own descriptor must be the only match.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        // A descriptor can be gone by the time its link is read, and with an error code that entry
        // is skipped instead of throwing.
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) != dataFolder() / kLockFileName) continue;
        ++lockDescriptors;
        const int fd = std::stoi(entry.path().filename().string());
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "a program the app starts would hold the lock";
    }
    EXPECT_EQ(lockDescriptors, 1);
}

TEST_F(FolderLockTest, ALockFileThatCannotBeOpenedIsAFailureWithTheReason) {
    // Puts a folder where the lock file belongs, so opening it for writing fails.
    fs::create_directories(dataFolder() / kLockFileName / "inside");
    FarmStore store = makeStore();
    EXPECT_EQ(store.lock().state(), FolderLock::State::Failed);
    EXPECT_NE(store.lock().failure().find("Is a directory"), std::string::npos) << store.lock().failure();
    EXPECT_TRUE(store.persist("{}").has_value());
    EXPECT_FALSE(fs::exists(dataFolder() / "farm-data.json"));
}

}  // namespace
}  // namespace orvane::test_support
