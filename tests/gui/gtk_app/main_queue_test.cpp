/*
 * Checks the order in which the GTK main queue runs its tasks, and that the system clock gives
 * wall time in seconds. The queue test posts all its outer tasks before the main loop gets a turn,
 * then runs the loop through runUntil and compares the names that the tasks appended to one shared
 * vector.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gtk/gtk_main_queue.h"
#include "platform/gtk/system_clock.h"
#include "tests/gui/gtk_app/test_environment.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

using ::testing::ElementsAre;
using Clock = std::chrono::steady_clock;

TEST(MainQueue, RunsAsyncTasksInOrderOnALaterTurnAndDelayedOnesAfterTheirDelay) {
    gtk::GtkMainQueue queue;
    std::vector<std::string> ran;
    const auto start = Clock::now();
    double longDelayRanAfter = 0;

    queue.after(0.3, [&] {
        longDelayRanAfter = std::chrono::duration<double>(Clock::now() - start).count();
        ran.emplace_back("after 0.3");
    });
    queue.async([&] { ran.emplace_back("async 1"); });
    queue.after(0.05, [&] { ran.emplace_back("after 0.05"); });
    queue.after(0, [&] { ran.emplace_back("after 0"); });
    queue.async([&] {
        ran.emplace_back("async 2");
        queue.async([&] { ran.emplace_back("async from a task"); });
    });
    EXPECT_TRUE(ran.empty());  // nothing runs within the call

    ASSERT_TRUE(runUntil([&] { return ran.size() == 6; }));
    // A zero delay takes its place in posting order, between async 1 and async 2. The nested task
    // is posted while async 2 runs, so it comes after it yet ahead of the 0.05 second delay.
    EXPECT_THAT(ran, ElementsAre("async 1", "after 0", "async 2", "async from a task", "after 0.05", "after 0.3"));
    EXPECT_GE(longDelayRanAfter, 0.3);
}

TEST(SystemClock, GivesTheWallClockInSeconds) {
    const double expected = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(gtk::SystemClock().now(), expected, 1.0);
}

}  // namespace
}  // namespace orvane::test_support
