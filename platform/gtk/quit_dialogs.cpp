#include "platform/gtk/quit_dialogs.h"

#include <algorithm>
#include <vector>

namespace orvane::gtk {
namespace {

// Main thread only, as every GTK call.
std::vector<GtkNativeDialog*>& openChoosers() {
    static std::vector<GtkNativeDialog*> choosers;
    return choosers;
}

void forget(GtkNativeDialog* chooser) { std::erase(openChoosers(), chooser); }

// GTK's print dialog, named by its type rather than through the unix-print headers, which the
// backend does not otherwise need.
bool isPrintDialog(GtkWindow* window) {
    const GType printDialog = g_type_from_name("GtkPrintUnixDialog");
    return printDialog != 0 && G_TYPE_CHECK_INSTANCE_TYPE(window, printDialog);
}

void cancelPrintDialogs() {
    GListModel* toplevels = gtk_window_get_toplevels();
    std::vector<GtkDialog*> dialogs;
    for (guint index = 0; index < g_list_model_get_n_items(toplevels); ++index) {
        auto* window = static_cast<GtkWindow*>(g_list_model_get_item(toplevels, index));
        if (isPrintDialog(window)) dialogs.push_back(GTK_DIALOG(window));
        g_object_unref(window);
    }
    // The dialog's own loop ends when it has answered, on its next turn.
    for (GtkDialog* dialog : dialogs) gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
}

void cancelChoosers() {
    const auto choosers = openChoosers();  // each answer forgets its chooser
    for (GtkNativeDialog* chooser : choosers) {
        g_object_ref(chooser);
        gtk_native_dialog_hide(chooser);
        g_signal_emit_by_name(chooser, "response", GTK_RESPONSE_CANCEL);
        g_object_unref(chooser);
    }
}

}  // namespace

void cancelDialogsForQuit() {
    cancelPrintDialogs();
    cancelChoosers();
}

void closeAtQuit(GtkNativeDialog* chooser) {
    openChoosers().push_back(chooser);
    // Connected first, so it runs before the answer that may release the chooser.
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* answered, int, gpointer) {
                         forget(answered);
                     }),
                     nullptr);
    g_object_weak_ref(G_OBJECT(chooser), +[](gpointer, GObject* gone) { forget(GTK_NATIVE_DIALOG(gone)); }, nullptr);
}

}  // namespace orvane::gtk
