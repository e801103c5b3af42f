#include "platform/gtk/gtk_dialog_focus.h"

namespace orvane::gtk {

namespace {

gboolean presentOnIdle(gpointer window) {
    if (gtk_widget_get_mapped(GTK_WIDGET(window))) gtk_window_present(GTK_WINDOW(window));
    g_object_unref(window);
    return G_SOURCE_REMOVE;
}

// When the dialog goes, the window it was over gets the keyboard back: without a window manager
// nothing else would give it.
void onUnmapped(GtkWidget* window, gpointer) {
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onUnmapped), nullptr);
    if (GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(window))) g_idle_add(presentOnIdle, g_object_ref(parent));
}

// On the turn after the map, when the window has a surface the window manager knows.
void focusWhenShown(GtkWidget* window) {
    g_idle_add(presentOnIdle, g_object_ref(window));
    g_signal_connect(window, "unmap", G_CALLBACK(onUnmapped), nullptr);
}

void onMapped(GtkWidget* window, gpointer) {
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onMapped), nullptr);
    focusWhenShown(window);
}

// Over `parent` itself or over a dialog of it (the print dialog's own file chooser, say).
bool isOver(GtkWindow* window, gpointer parent) {
    for (GtkWindow* under = gtk_window_get_transient_for(window); under; under = gtk_window_get_transient_for(under)) {
        if (under == parent) return true;
    }
    return false;
}

// A new top-level window is told its parent only after it is listed: it is looked at once shown.
void onNewWindowMapped(GtkWidget* window, gpointer parent) {
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onNewWindowMapped), parent);
    if (isOver(GTK_WINDOW(window), parent)) focusWhenShown(window);
}

}  // namespace

DialogFocus::DialogFocus(GtkWindow* parent) : parent_(parent), toplevels_(gtk_window_get_toplevels()) {
    g_signal_connect(toplevels_, "items-changed", G_CALLBACK(onToplevelsChanged), this);
}

DialogFocus::~DialogFocus() { g_signal_handlers_disconnect_by_data(toplevels_, this); }

void DialogFocus::presentFocused(GtkWindow* dialog) {
    if (gtk_widget_get_mapped(GTK_WIDGET(dialog))) {
        focusWhenShown(GTK_WIDGET(dialog));
        return;
    }
    g_signal_connect(dialog, "map", G_CALLBACK(onMapped), nullptr);
}

void DialogFocus::onToplevelsChanged(GListModel* toplevels, guint position, guint, guint added, gpointer self) {
    auto* focus = static_cast<DialogFocus*>(self);
    for (guint i = position; i < position + added; ++i) {
        auto* window = static_cast<GtkWindow*>(g_list_model_get_item(toplevels, i));
        if (window != focus->parent_) g_signal_connect(window, "map", G_CALLBACK(onNewWindowMapped), focus->parent_);
        g_object_unref(window);
    }
}

}  // namespace orvane::gtk
