#include "platform/gtk/gtk_focus_keeper.h"

namespace orvane::gtk {

namespace {

// A dialog open over the window (a print or file dialog, a page's alert, the About panel): any
// other top-level window that is showing, whether or not it was given the application.
bool hasOpenDialogOver(GtkWindow* window) {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0, n = g_list_model_get_n_items(toplevels); i < n; ++i) {
        auto* other = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        bool open = other != GTK_WIDGET(window) && gtk_widget_get_visible(other);
        g_object_unref(other);
        if (open) return true;
    }
    return false;
}

}  // namespace

bool hasOpenPopover(GtkWidget* widget) {
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
        if (GTK_IS_POPOVER(child) && gtk_widget_get_visible(child)) return true;
        if (hasOpenPopover(child)) return true;
    }
    return false;
}

FocusKeeper::FocusKeeper(GtkWindow* window, GtkWidget* content) : window_(window), content_(content) {
    g_signal_connect(window_, "notify::focus-widget", G_CALLBACK(onFocusChanged), this);
}

FocusKeeper::~FocusKeeper() {
    if (idle_ != 0) g_source_remove(idle_);
    g_signal_handlers_disconnect_by_data(window_, this);
}

void FocusKeeper::onFocusChanged(GObject*, GParamSpec*, gpointer self) {
    auto* keeper = static_cast<FocusKeeper*>(self);
    // Looked at on the next turn: a menu closing passes through "nothing" on its way back.
    if (keeper->idle_ == 0 && keeper->focusIsLost()) keeper->idle_ = g_idle_add(onIdle, keeper);
}

gboolean FocusKeeper::onIdle(gpointer self) {
    auto* keeper = static_cast<FocusKeeper*>(self);
    keeper->idle_ = 0;
    if (keeper->focusIsLost()) gtk_widget_grab_focus(keeper->content_);
    return G_SOURCE_REMOVE;
}

bool FocusKeeper::focusIsLost() const {
    GtkWidget* focus = gtk_window_get_focus(window_);
    if (focus && focus != GTK_WIDGET(window_)) return false;
    if (!gtk_widget_get_mapped(content_) || !gtk_widget_get_can_focus(content_)) return false;
    return !hasOpenPopover(GTK_WIDGET(window_)) && !hasOpenDialogOver(window_);
}

}  // namespace orvane::gtk
