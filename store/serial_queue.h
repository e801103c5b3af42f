#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orvane {

// A serial first-in-first-out queue with one worker thread. `sync` runs a task on the worker
// and returns when it has run, `async` hands it over and returns at once; either way the tasks
// of all callers run one at a time, in the order they were given. The queue runs what it holds
// before it is destroyed.
class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }

    // Must not be called from a task of this queue: it would wait on itself.
    void sync(const std::function<void()>& task);
    void async(std::function<void()> task);

private:
    void work();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace orvane
