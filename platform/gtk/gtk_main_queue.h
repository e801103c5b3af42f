#pragma once

#include "platform/main_queue.h"

namespace orvane::gtk {

// Work on the GLib main loop of the default context. Both kinds of task run at the default
// priority, so that an async task and a task after 0 seconds keep the order they were given in.
class GtkMainQueue final : public platform::MainQueue {
public:
    void async(std::function<void()> task) override;
    void after(double seconds, std::function<void()> task) override;
};

}  // namespace orvane::gtk
