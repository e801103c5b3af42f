#pragma once

#include <gtk/gtk.h>

namespace orvane::test_support {

// The first shown top-level window of `type` (GTK_TYPE_FILE_CHOOSER_DIALOG, for example), or null
// while there is none: what a person would see come up.
template <class Window>
Window* shownWindow(GType type) {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint index = 0; index < g_list_model_get_n_items(toplevels); ++index) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, index));
        g_object_unref(window);  // the list keeps it
        if (G_TYPE_CHECK_INSTANCE_TYPE(window, type) && gtk_widget_get_visible(window))
            return reinterpret_cast<Window*>(window);
    }
    return nullptr;
}

}  // namespace orvane::test_support
