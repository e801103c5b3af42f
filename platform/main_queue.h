#pragma once

#include <functional>

namespace orvane::platform {

// Deferred work on the main thread (the event loop).
struct MainQueue {
    // Runs the task on a later turn of the main loop.
    virtual void async(std::function<void()> task) = 0;
    // Runs the task once, on the main thread, after the delay.
    virtual void after(double seconds, std::function<void()> task) = 0;
    virtual ~MainQueue() = default;
};

}  // namespace orvane::platform
