// Saves handed to the store's thread: they answer once on disk, keep their order with every other
// store call, fail without touching the old document, and are all written before the store goes.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "store/farm_store.h"
#include "store/whole_file.h"
#include "tests/unit/store/store_test_support.h"

namespace orvane::test_support {
namespace {

// What each save's answer said, and what the document held when it came.
struct Answers {
    struct Answer {
        std::optional<platform::Failure> failure;
        std::optional<std::string> documentThen;
        std::thread::id thread;
    };
    std::mutex mutex;
    std::vector<Answer> answers;

    FarmStore::PersistDone recorder(const fs::path& document) {
        return [this, document](std::optional<platform::Failure> failure) {
            std::lock_guard lock(mutex);
            answers.push_back({std::move(failure), readWholeFile(document), std::this_thread::get_id()});
        };
    }
    std::vector<Answer> taken() {
        std::lock_guard lock(mutex);
        return answers;
    }
};

// Files larger than the limit cannot be written by this process while it is set.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

class OrderedWritesTest : public ::testing::Test, protected StoreFixture {
protected:
    fs::path document() const { return dataFolder() / "farm-data.json"; }
    std::vector<std::string> snapshotTexts() const {
        std::vector<std::string> texts;
        for (const std::string& name : namesIn(dataFolder() / "Safety Snapshots"))
            texts.push_back(readWholeFile(dataFolder() / "Safety Snapshots" / name).value_or("?"));
        return texts;
    }
};

TEST_F(OrderedWritesTest, EachSaveAnswersOnTheStoresThreadWithItsTextOnDiskInTheOrderGiven) {
    FarmStore store = makeStore();
    Answers answers;
    const std::vector<std::string> texts = {"{\"v\":1}", "{\"v\":2,\"name\":\"Meillionen \xF0\x9F\x90\x91\"}", "{\"v\":3}"};
    for (const std::string& text : texts) store.persistInOrder(text, answers.recorder(document()));
    store.waitForPendingWrites();

    const auto taken = answers.taken();
    ASSERT_EQ(taken.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(taken[i].failure, std::nullopt);
        EXPECT_EQ(taken[i].documentThen, texts[i]) << "answered only once its own text was on disk";
        EXPECT_NE(taken[i].thread, std::this_thread::get_id());
    }
    EXPECT_EQ(readWholeFile(dataFolder() / "farm-data (previous).json"), texts[0]) << "the rotation ran in its turn";
}

TEST_F(OrderedWritesTest, ASnapshotAskedForAfterASaveKeepsThatSave) {
    FarmStore store = makeStore();
    ASSERT_EQ(store.persist("{\"v\":\"old\"}"), std::nullopt);
    // A large text keeps the writer busy while the snapshot is asked for.
    const std::string saved = R"({"v":")" + std::string(std::size_t{8} << 20, 'n') + R"("})";
    store.persistInOrder(saved, {});
    ASSERT_EQ(store.snapshot("after the save"), std::nullopt);
    const auto snapshots = snapshotTexts();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(snapshots[0] == saved) << "the snapshot holds the save handed over before it";
}

TEST_F(OrderedWritesTest, AFailedWriteAnswersItsReasonAndLeavesTheOldDocumentWhole) {
    FarmStore store = makeStore();
    const std::string old = R"({"v":"old"})";
    ASSERT_EQ(store.persist(old), std::nullopt);
    Answers answers;
    {
        FileSizeLimit limit(4096);
        store.persistInOrder(R"({"v":")" + std::string(100000, 'x') + R"("})", answers.recorder(document()));
        store.persistInOrder("", answers.recorder(document()));
        store.waitForPendingWrites();
    }
    const auto taken = answers.taken();
    ASSERT_EQ(taken.size(), 2u);
    ASSERT_TRUE(taken[0].failure.has_value());
    EXPECT_NE(taken[0].failure->reason.find(document().string()), std::string::npos) << taken[0].failure->reason;
    EXPECT_EQ(taken[1].failure, platform::Failure{"The farm document is empty; an empty document is not saved."});
    EXPECT_EQ(readWholeFile(document()), old);
    EXPECT_EQ(namesIn(dataFolder()), (std::set<std::string>{"Safety Snapshots", "farm-data.json",
                                                             "farm-data (previous).json"}))
        << "no temporary file is left";
}

// What quitting relies on: the store goes only when what it was handed is written.
TEST_F(OrderedWritesTest, AStoreGoingAwayWritesEverySaveItWasHandedFirst) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Answers answers;
    {
        FarmStore store = makeStore();
        // The writer is held inside the first save while the store begins to go.
        store.persistInOrder("{\"v\":1}", [released](const std::optional<platform::Failure>&) { released.wait(); });
        store.persistInOrder("{\"v\":2}", answers.recorder(document()));
        release.set_value();
    }
    const auto taken = answers.taken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].documentThen, "{\"v\":2}");
    EXPECT_EQ(readWholeFile(document()), "{\"v\":2}");
}

}  // namespace
}  // namespace orvane::test_support
