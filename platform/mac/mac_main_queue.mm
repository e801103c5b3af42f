#import "platform/mac/mac_main_queue.h"

#import <dispatch/dispatch.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace orvane::mac {

namespace {

int64_t nanoseconds(double seconds) {
    const double ns = seconds * static_cast<double>(NSEC_PER_SEC);
    const auto most = static_cast<double>(std::numeric_limits<int64_t>::max());
    return ns >= most ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(ns);
}

}  // namespace

void MacMainQueue::async(std::function<void()> task) {
    if (!task) return;
    // The block keeps its own copy of the task.
    dispatch_async(dispatch_get_main_queue(), ^{
      task();
    });
}

void MacMainQueue::after(double seconds, std::function<void()> task) {
    if (!task) return;
    if (!(seconds > 0)) {
        async(std::move(task));
        return;
    }
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, nanoseconds(seconds)), dispatch_get_main_queue(), ^{
      task();
    });
}

}  // namespace orvane::mac
