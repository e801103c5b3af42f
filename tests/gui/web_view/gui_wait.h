#pragma once

#include <functional>
#include <utility>

#include <glib.h>

namespace orvane::test {

// Runs the main loop until `done` holds or `seconds` have passed; returns whether it holds.
inline bool runUntil(const std::function<bool()>& done, double seconds = 30) {
    bool timedOut = false;
    const guint timer = g_timeout_add(static_cast<guint>(seconds * 1000), [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
    }, &timedOut);
    while (!done() && !timedOut) g_main_context_iteration(nullptr, TRUE);
    if (!timedOut) g_source_remove(timer);
    return done();
}

// Runs `work` on a later turn of the main loop, as an engine answer that comes later would.
inline void later(std::function<void()> work) {
    auto* pending = new std::function<void()>(std::move(work));
    g_idle_add_full(G_PRIORITY_DEFAULT, [](gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
    }, pending, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace orvane::test
