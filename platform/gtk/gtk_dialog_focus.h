#pragma once

#include <gtk/gtk.h>

namespace orvane::gtk {

// Gives the keyboard to the dialogs that open over `parent` while it lives (a print dialog that
// WebKit makes, a file chooser, an alert). GTK shows a new window without asking for the focus,
// and without a window manager (or with one that holds back new windows) the keys go on to the
// window behind: Escape then never reaches the dialog. Once such a dialog is on screen it is
// presented again, which asks the window manager, or the X server itself, to focus it.
class DialogFocus {
public:
    explicit DialogFocus(GtkWindow* parent);
    ~DialogFocus();
    DialogFocus(const DialogFocus&) = delete;
    DialogFocus& operator=(const DialogFocus&) = delete;

    // Presents `dialog` focused once it is mapped (at once when it already is).
    static void presentFocused(GtkWindow* dialog);

private:
    static void onToplevelsChanged(GListModel* toplevels, guint position, guint removed, guint added, gpointer self);

    GtkWindow* parent_;
    GListModel* toplevels_;
};

}  // namespace orvane::gtk
