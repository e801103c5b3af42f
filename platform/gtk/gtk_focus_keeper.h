#pragma once

#include <gtk/gtk.h>

namespace orvane::gtk {

// Keeps the keyboard in a window's content. WebKit hands focus back to the window when Tab runs
// past the page's last element, and from there no key brings it back: GTK's focus chain holds
// nothing else. When the window's focus becomes the window itself or nothing, while the window
// is active and no menu, popover or dialog of it is open, the content takes the focus again.
class FocusKeeper {
public:
    FocusKeeper(GtkWindow* window, GtkWidget* content);
    ~FocusKeeper();
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    static void onFocusChanged(GObject* window, GParamSpec* property, gpointer self);
    static gboolean onIdle(gpointer self);
    bool focusIsLost() const;

    GtkWindow* window_;
    GtkWidget* content_;
    guint idle_ = 0;
};

// True when a popover (a menu of the menu bar, a context menu) under `widget` is showing.
bool hasOpenPopover(GtkWidget* widget);

}  // namespace orvane::gtk
