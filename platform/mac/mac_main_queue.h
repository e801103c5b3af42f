#pragma once

#include "platform/main_queue.h"

namespace orvane::mac {

// Work on the main dispatch queue, which the main run loop drains in all its common modes: the
// tasks also run while a modal panel is up or a termination waits for its reply.
class MacMainQueue final : public platform::MainQueue {
public:
    void async(std::function<void()> task) override;
    // No delay (zero, negative or NaN) is the same as async, so that the two keep their order.
    void after(double seconds, std::function<void()> task) override;
};

}  // namespace orvane::mac
