/*
 * Checks that store work started from several threads is carried out one piece at a time, on one
 * thread, and in the order each caller gave it. The first test drives the queue directly; the
 * second drives a whole store and watches it through the clock it reads. An overlap counter that
 * lingers inside makes simultaneous entry visible, and recorded thread ids show where the work
 * ran. The results are judged after the callers are joined, so the final checks need no further
 * waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "store/farm_store.h"
#include "store/serial_queue.h"
#include "tests/unit/store/store_test_support.h"

namespace orvane::test_support {
namespace {

// Counts how many tasks are inside at once; yields while inside so that overlapping work
// would show.
class OverlapDetector {
public:
    void enter() {
        // fetch_add returns the count before the addition, so a second task arriving while one is
        // inside gets 1 and sets the flag. The flag is never cleared, so one overlap is enough to
        // fail the test at its end.
        if (inside_.fetch_add(1) != 0) overlapped_ = true;
        for (int i = 0; i < 20; ++i) std::this_thread::yield();
    }
    void leave() { inside_.fetch_sub(1); }
    bool overlapped() const { return overlapped_; }

private:
    std::atomic<int> inside_{0};
    std::atomic<bool> overlapped_{false};
};

TEST(SerialQueueTest, TasksFromManyThreadsRunOneAtATimeOnOneThreadInEachCallersOrder) {
    SerialQueue queue("test.queue");
    OverlapDetector detector;
    std::mutex logMutex;
    std::vector<std::pair<int, int>> log;  // (caller, sequence) in the order the tasks ran
    std::vector<std::thread::id> workers;

    std::vector<std::thread> callers;
    callers.reserve(8);
    for (int caller = 0; caller < 8; ++caller) {
        callers.emplace_back([&, caller] {
            for (int sequence = 0; sequence < 200; ++sequence) {
                queue.sync([&] {
                    detector.enter();
                    // The lock comes after enter(), so it cannot hide an overlap: two tasks would
                    // both be counted before either waits here. It keeps the two vectors intact
                    // should the queue let tasks run together.
                    std::lock_guard lock(logMutex);
                    log.emplace_back(caller, sequence);
                    workers.push_back(std::this_thread::get_id());
                    detector.leave();
                });
            }
        });
    }
    for (auto& thread : callers) thread.join();

    EXPECT_FALSE(detector.overlapped());
    ASSERT_EQ(log.size(), 8u * 200u);
    std::map<int, int> next;
    // Callers may interleave freely, but each one's numbers must appear as 0, 1, 2 and so on. A
    // missing key in the map starts at 0, which is the first sequence expected.
    for (auto [caller, sequence] : log) EXPECT_EQ(sequence, next[caller]++) << "caller " << caller;
    for (auto id : workers) EXPECT_EQ(id, workers.front());
    EXPECT_NE(workers.front(), std::this_thread::get_id());
}

// A clock that notes which thread reads it and whether two readers are inside it at once. The
// store reads the clock in the middle of each save and snapshot, so unserialised work overlaps.
class WatchingClock : public platform::Clock {
public:
    double now() const override {
        detector_.enter();
        {
            // Taken inside the detector's span for the same reason as in the queue test: locking
            // first would make the readers queue up here and conceal the overlap.
            std::lock_guard lock(mutex_);
            readers_.push_back(std::this_thread::get_id());
        }
        // Gives the value before the addition, so the first read is 1900000000, the next
        // 1900000001, and no two reads are equal.
        double value = next_.fetch_add(1.0);
        detector_.leave();
        return value;
    }
    bool overlapped() const { return detector_.overlapped(); }
    std::vector<std::thread::id> readers() const {
        std::lock_guard lock(mutex_);
        return readers_;
    }

private:
    mutable OverlapDetector detector_;
    mutable std::mutex mutex_;
    mutable std::vector<std::thread::id> readers_;
    mutable std::atomic<double> next_{1'900'000'000.0};
};

TEST(FarmStoreConcurrencyTest, SavesAndSnapshotsFromSeveralThreadsRunInTurnAndInEachCallersOrder) {
    TimeZoneOverride zone("UTC0");
    test_support::TemporaryFolder root;
    test_support::FakeDirectories directories;
    directories.supportDirectories = {root.path()};
    WatchingClock clock;
    test_support::FakeWorkspace workspace;
    FarmStore store(directories, clock, workspace);

    constexpr int kThreads = 4;
    constexpr int kRounds = 10;  // 40 snapshots: the folder keeps them all
    std::vector<std::thread> callers;
    callers.reserve(kThreads);
    std::vector<std::vector<std::string>> documents(kThreads);
    for (int caller = 0; caller < kThreads; ++caller) {
        callers.emplace_back([&, caller] {
            for (int round = 0; round < kRounds; ++round) {
                // Caller and round make each text unique, and the padding makes each write about
                // 20 kB long. The outer vector has its full size before the threads start and each
                // thread appends only to its own list, so no lock is needed.
                std::string text = R"({"caller":)" + std::to_string(caller) + R"(,"round":)" + std::to_string(round) +
                                   R"(,"padding":")" + std::string(20000, 'p') + R"("})";
                documents[caller].push_back(text);
                EXPECT_EQ(store.persist(text), std::nullopt);
                EXPECT_EQ(store.snapshot("caller " + std::to_string(caller) + " round " + std::to_string(round)),
                          std::nullopt);
            }
        });
    }
    for (auto& thread : callers) thread.join();

    EXPECT_FALSE(clock.overlapped());
    auto readers = clock.readers();
    ASSERT_FALSE(readers.empty());
    for (auto id : readers) EXPECT_EQ(id, readers.front());

    // Every clock read gives a later second, so the names' order is the order the snapshots ran.
    auto names = namesIn(store.folder() / "Safety Snapshots");
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kThreads * kRounds));
    std::vector<int> nextRound(kThreads, 0);
    std::set<std::string> allDocuments;
    for (const auto& list : documents) allDocuments.insert(list.begin(), list.end());
    for (const std::string& name : names) {
        int caller = -1, round = -1;
        // Skips the 19 characters of date and time and the space after them. The assertion must
        // come before caller is used as an index, since a name that does not parse would leave it
        // at -1.
        ASSERT_EQ(std::sscanf(name.c_str() + 20, "caller %d round %d", &caller, &round), 2) << name;
        EXPECT_EQ(round, nextRound[caller]++) << name;
        auto content = readWholeFile(store.folder() / "Safety Snapshots" / name);
        // Another caller's save can fall between this caller's save and its snapshot, so the
        // content need not be its own text. It must still be one of the texts in full, never a
        // mixture or a part.
        EXPECT_TRUE(content && allDocuments.count(*content)) << name;
    }
}

}  // namespace
}  // namespace orvane::test_support
