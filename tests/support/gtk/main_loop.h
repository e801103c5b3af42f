#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include <glib.h>

// Waiting on GLib's default main context, for the GUI tests and the benchmarks.
namespace orvane::test_support {

// How long a wait lasts when the caller names no time: long enough for a WebKit page on a
// loaded machine, short of the tests' own time limits.
inline constexpr double kMainLoopWaitSeconds = 30;

// Runs the default main context until `done` holds or `seconds` have passed; returns whether it
// holds. A timer wakes the loop every 20 ms, so that what no source signals (a file another
// process writes) is seen too.
inline bool runUntil(const std::function<bool()>& done, double seconds = kMainLoopWaitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const guint tick = g_timeout_add(20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool held = done();
    while (!held && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
        held = done();
    }
    g_source_remove(tick);
    return held;
}

// Runs `work` on a later turn of the main loop, as an engine answer that comes later would.
inline void later(std::function<void()> work) {
    auto* pending = new std::function<void()>(std::move(work));
    g_idle_add_full(G_PRIORITY_DEFAULT, [](gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
    }, pending, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace orvane::test_support
