#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/main_queue.h"

namespace orvane::test_support {

// The main queue on a virtual clock of its own, starting at 0 s and counting whole nanoseconds,
// so that delays add up exactly (0.149 s and then 0.001 s reach a timer due in 0.15 s).
// Nothing runs until the test says so: runPending() runs what is due now, advance() moves time
// on and runs what falls due on the way, in time order. An async task is due at once, after
// everything already due by then; tasks with the same due time run in the order they were
// queued. Tasks queued while tasks run take part in the same call when they fall due within it
// (so a task that queues itself again at once, without end, keeps the call from returning, as
// it would starve a real main loop).
class FakeMainQueue : public platform::MainQueue {
public:
    void async(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        ++asyncCount_;
        tasks_.push_back({nowNs_, sequence_++, std::move(task)});
    }
    void after(double seconds, std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        delays_.push_back(seconds);
        tasks_.push_back({nowNs_ + toNanoseconds(seconds), sequence_++, std::move(task)});
    }

    // Runs every task due by now; returns how many ran.
    size_t runPending() { return runUntil(nowNanoseconds()); }
    // Moves the clock on by `seconds`, running each task as its time comes; returns how many ran.
    size_t advance(double seconds) { return runUntil(nowNanoseconds() + toNanoseconds(seconds)); }

    double now() const { return static_cast<double>(nowNanoseconds()) / 1e9; }
    size_t pendingCount() const {
        std::lock_guard lock(mutex_);
        return tasks_.size();
    }
    std::optional<double> nextDueTime() const {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return std::nullopt;
        return static_cast<double>(std::min_element(tasks_.begin(), tasks_.end(), earlier)->due) / 1e9;
    }
    // How many tasks were given to async(), and the delay of every after() call, in call order.
    size_t asyncCount() const {
        std::lock_guard lock(mutex_);
        return asyncCount_;
    }
    std::vector<double> delays() const {
        std::lock_guard lock(mutex_);
        return delays_;
    }

private:
    struct Task {
        std::int64_t due;  // nanoseconds
        std::uint64_t sequence;
        std::function<void()> run;
    };

    static bool earlier(const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    }

    static std::int64_t toNanoseconds(double seconds) {
        return seconds > 0 ? static_cast<std::int64_t>(std::llround(seconds * 1e9)) : 0;
    }
    std::int64_t nowNanoseconds() const {
        std::lock_guard lock(mutex_);
        return nowNs_;
    }

    size_t runUntil(std::int64_t end) {
        size_t ran = 0;
        while (auto task = takeNextDueBy(end)) {
            if (task->run) task->run();
            ++ran;
        }
        std::lock_guard lock(mutex_);
        nowNs_ = std::max(nowNs_, end);
        return ran;
    }

    // The earliest task due by `end`, removed from the queue, with the clock set to its time.
    std::optional<Task> takeNextDueBy(std::int64_t end) {
        std::lock_guard lock(mutex_);
        auto next = std::min_element(tasks_.begin(), tasks_.end(), earlier);
        if (next == tasks_.end() || next->due > end) return std::nullopt;
        Task task = std::move(*next);
        tasks_.erase(next);
        nowNs_ = std::max(nowNs_, task.due);
        return task;
    }

    mutable std::mutex mutex_;
    std::int64_t nowNs_ = 0;
    std::uint64_t sequence_ = 0;
    size_t asyncCount_ = 0;
    std::vector<double> delays_;
    std::vector<Task> tasks_;
};

}  // namespace orvane::test_support
