/*
 * Drives the page's alert, confirm and prompt calls through real GTK dialogs and checks their
 * texts, buttons and entry, and the values the page gets back. Each call pushes its result onto
 * one array in the page, so the order in which dialogs are opened and answered fixes the order of
 * the values compared at the end. Dialogs are looked up by widget type alone, so one has to be
 * gone before the next is opened.
 */
#include <string>

#include "tests/gui/navigation/navigation_harness.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/gtk/shown_window.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

GtkMessageDialog* visibleMessageDialog() { return shownWindow<GtkMessageDialog>(GTK_TYPE_MESSAGE_DIALOG); }

// g_object_get hands back a newly allocated string, hence the copy and the g_free. A null property
// reads as "<unset>", which keeps it apart from an empty one.
std::string textProperty(gpointer object, const char* name) {
    char* value = nullptr;
    g_object_get(object, name, &value, nullptr);
    std::string text = value ? value : "<unset>";
    g_free(value);
    return text;
}

std::string buttonLabel(GtkMessageDialog* dialog, int response) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
    return button ? gtk_button_get_label(GTK_BUTTON(button)) : "<none>";
}

// Depth-first search that returns the first entry in child order, or null when the tree holds
// none.
GtkEntry* entryIn(GtkWidget* widget) {
    if (GTK_IS_ENTRY(widget)) return GTK_ENTRY(widget);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (GtkEntry* entry = entryIn(child)) return entry;
    return nullptr;
}

class PageDialogsGui : public NavigationHarness {
protected:
    // Runs `call` in the page, which waits on the dialog it opens; returns that dialog.
    GtkMessageDialog* open(const std::string& call) {
        // The push completes only once the dialog is answered, so the script has to be started
        // without waiting for it.
        actInPage("answers.push(" + call + ")");
        GtkMessageDialog* dialog = nullptr;
        // The predicate stores what it finds, so a wait that gives up leaves `dialog` null for the
        // caller to check.
        runUntil([&] { return (dialog = visibleMessageDialog()) != nullptr; });
        return dialog;
    }
    void answer(GtkMessageDialog* dialog, int response) {
        gtk_dialog_response(GTK_DIALOG(dialog), response);
        // Waiting here keeps the next open() from picking up the dialog just answered. A failed
        // assertion leaves only this method, not the test that called it.
        ASSERT_TRUE(runUntil([] { return visibleMessageDialog() == nullptr; }));
    }
};

TEST_F(PageDialogsGui, ThePagesDialogsAreGtkDialogsWithTheShellsTextsButtonsAndAnswers) {
    launch("<!doctype html><body><script>window.answers = [];</script></body>");

    GtkMessageDialog* alert = open("alert('Tag 104 is already in use.')");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(textProperty(alert, "text"), "Orvane Ploverly");
    EXPECT_EQ(textProperty(alert, "secondary-text"), "Tag 104 is already in use.");
    EXPECT_EQ(buttonLabel(alert, 0), "OK");
    EXPECT_EQ(buttonLabel(alert, 1), "<none>");
    EXPECT_EQ(entryIn(GTK_WIDGET(alert)), nullptr);
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(alert)));
    answer(alert, 0);

    GtkMessageDialog* confirmed = open("confirm('Delete ewe 12?')");
    ASSERT_NE(confirmed, nullptr);
    EXPECT_EQ(textProperty(confirmed, "text"), "Orvane Ploverly");
    EXPECT_EQ(textProperty(confirmed, "secondary-text"), "Delete ewe 12?");
    EXPECT_EQ(buttonLabel(confirmed, 0), "OK");
    EXPECT_EQ(buttonLabel(confirmed, 1), "Cancel");
    answer(confirmed, 0);
    answer(open("confirm('Delete ewe 13?')"), 1);

    GtkMessageDialog* prompt = open("prompt('Name of the paddock:', 'North')");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(textProperty(prompt, "text"), "Name of the paddock:");
    // A prompt carries its message as the primary text, where alert and confirm have the title.
    EXPECT_EQ(textProperty(prompt, "secondary-text"), "<unset>");
    EXPECT_EQ(buttonLabel(prompt, 0), "OK");
    EXPECT_EQ(buttonLabel(prompt, 1), "Cancel");
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(prompt)));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(prompt)), nullptr);
    GtkEntry* entry = entryIn(GTK_WIDGET(prompt));
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(entry)), "North");
    int width = 0, height = 0;
    gtk_widget_get_size_request(GTK_WIDGET(entry), &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 24);
    // Accepting an emptied entry must yield "", distinct from the null of a cancelled prompt.
    gtk_editable_set_text(GTK_EDITABLE(entry), "");
    answer(prompt, 0);

    GtkMessageDialog* bare = open("prompt('Reason:')");
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(entryIn(GTK_WIDGET(bare)), nullptr);
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(entryIn(GTK_WIDGET(bare)))), "");
    gtk_editable_set_text(GTK_EDITABLE(entryIn(GTK_WIDGET(bare))), "typed, then cancelled");
    answer(bare, 1);

    // In order: alert's undefined becomes null in JSON, OK gives true, Cancel gives false, the
    // emptied prompt gives "", and the cancelled prompt gives null despite its typed text.
    EXPECT_EQ(inPage("return answers;"), json({nullptr, true, false, "", nullptr}));
}

}  // namespace
}  // namespace orvane::test_support
