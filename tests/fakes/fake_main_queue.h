#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/main_queue.h"

namespace orvane::fakes {

// The main queue on a virtual clock of its own, starting at 0 s. Nothing runs until the test
// says so: runPending() runs what is due now, advance() moves time on and runs what falls due on
// the way, in time order. An async task is due at once, after everything already due by then;
// tasks with the same due time run in the order they were queued. Tasks queued while tasks run
// take part in the same call when they fall due within it (so a task that queues itself again
// at once, without end, keeps the call from returning, as it would starve a real main loop).
class FakeMainQueue : public platform::MainQueue {
public:
    void async(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        ++asyncCount_;
        tasks_.push_back({now_, sequence_++, std::move(task)});
    }
    void after(double seconds, std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        delays_.push_back(seconds);
        tasks_.push_back({now_ + std::max(seconds, 0.0), sequence_++, std::move(task)});
    }

    // Runs every task due by now; returns how many ran.
    size_t runPending() { return runUntil(now()); }
    // Moves the clock on by `seconds`, running each task as its time comes; returns how many ran.
    size_t advance(double seconds) { return runUntil(now() + std::max(seconds, 0.0)); }

    double now() const {
        std::lock_guard lock(mutex_);
        return now_;
    }
    size_t pendingCount() const {
        std::lock_guard lock(mutex_);
        return tasks_.size();
    }
    std::optional<double> nextDueTime() const {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return std::nullopt;
        return std::min_element(tasks_.begin(), tasks_.end(), earlier)->due;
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
        double due;
        std::uint64_t sequence;
        std::function<void()> run;
    };

    static bool earlier(const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    }

    size_t runUntil(double end) {
        size_t ran = 0;
        while (auto task = takeNextDueBy(end)) {
            if (task->run) task->run();
            ++ran;
        }
        std::lock_guard lock(mutex_);
        now_ = std::max(now_, end);
        return ran;
    }

    // The earliest task due by `end`, removed from the queue, with the clock set to its time.
    std::optional<Task> takeNextDueBy(double end) {
        std::lock_guard lock(mutex_);
        auto next = std::min_element(tasks_.begin(), tasks_.end(), earlier);
        if (next == tasks_.end() || next->due > end) return std::nullopt;
        Task task = std::move(*next);
        tasks_.erase(next);
        now_ = std::max(now_, task.due);
        return task;
    }

    mutable std::mutex mutex_;
    double now_ = 0.0;
    std::uint64_t sequence_ = 0;
    size_t asyncCount_ = 0;
    std::vector<double> delays_;
    std::vector<Task> tasks_;
};

}  // namespace orvane::fakes
