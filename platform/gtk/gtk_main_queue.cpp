/*
 * Runs tasks on the GLib main loop: each is moved to the heap and handed to a source, whose
 * destroy notify frees it.
 */
#include "platform/gtk/gtk_main_queue.h"

#include <cmath>

#include <glib.h>

namespace orvane::gtk {

namespace {

gboolean runOnce(gpointer task) {
    (*static_cast<std::function<void()>*>(task))();
    return G_SOURCE_REMOVE;
}

void destroyTask(gpointer task) { delete static_cast<std::function<void()>*>(task); }

// Rounds up so that a short wait is not lost: 0.0001 seconds becomes 1 ms, not 0.
guint milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;  // NaN too
    double ms = std::ceil(seconds * 1000);
    // Capped, because casting a value beyond guint is undefined.
    return ms >= G_MAXUINT ? G_MAXUINT : static_cast<guint>(ms);
}

}  // namespace

void GtkMainQueue::async(std::function<void()> task) {
    if (!task) return;
    g_idle_add_full(G_PRIORITY_DEFAULT, runOnce, new std::function<void()>(std::move(task)), destroyTask);
}

void GtkMainQueue::after(double seconds, std::function<void()> task) {
    if (!task) return;
    g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds(seconds), runOnce,
                       new std::function<void()>(std::move(task)), destroyTask);
}

}  // namespace orvane::gtk
