// The farm application checked for accessibility where it runs: axe-core (pinned under
// tools/axe) goes into the shipped page in a script world of its own, so the page, its scripts
// and its content policy stay exactly as shipped, and looks at every screen and dialog of a small
// farm. Any violation of serious or critical impact fails, and so does an empty column head.
#include <string>
#include <string_view>

#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"
#include "store/whole_file.h"
#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_host/page_script.h"
#include "tests/support/command_output.h"
#include "tests/gui/menus/x11_window.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

constexpr const char* kAxeWorld = "orvane-accessibility-check";

class AccessibilityGui : public FarmAppGui {
protected:
    AccessibilityGui() : FarmAppGui("accessibility_page.js") {}
    WebKitWebView* view() { return WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())); }

    // Puts axe into a world of its own in the page as it stands.
    ::testing::AssertionResult injectAxe() {
        const auto axe = readWholeFile(ORVANE_AXE_SCRIPT);
        if (!axe) return ::testing::AssertionFailure() << "no axe-core at " << ORVANE_AXE_SCRIPT
                                                       << ": run scripts/install-node-tools.sh";
        bool ended = false;
        std::string failure;
        struct Wait {
            bool* ended;
            std::string* failure;
        } wait{&ended, &failure};
        webkit_web_view_evaluate_javascript(
            view(), axe->c_str(), static_cast<gssize>(axe->size()), kAxeWorld, "axe.min.js", nullptr,
            +[](GObject* source, GAsyncResult* outcome, gpointer data) {
                auto* w = static_cast<Wait*>(data);
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), outcome, &error);
                if (!value) *w->failure = error ? error->message : "unknown";
                g_clear_error(&error);
                if (value) g_object_unref(value);
                *w->ended = true;
            },
            &wait);
        if (!runUntil([&] { return ended; }, 60)) return ::testing::AssertionFailure() << "axe never loaded";
        if (!failure.empty()) return ::testing::AssertionFailure() << "axe did not load: " << failure;
        return ::testing::AssertionSuccess();
    }

    json inAxeWorld(std::string_view function) { return test_support::inPage(view(), page().call(function), 120, kAxeWorld); }

    // The X window that real key presses go to; 0 when they cannot be sent.
    unsigned long keyboardWindow() {
        gchar* found = g_find_program_in_path("xdotool");
        const bool installed = found != nullptr;
        g_free(found);
        const unsigned long xid = installed ? x11WindowOf(GTK_WINDOW(window)) : 0;
        if (xid == 0) return 0;
        const std::string focus = "xdotool windowfocus --sync " + std::to_string(xid);
        if (!g_spawn_command_line_sync(focus.c_str(), nullptr, nullptr, nullptr, nullptr)) return 0;
        runUntil([&] { return gtk_window_is_active(GTK_WINDOW(window)); });
        gtk_widget_grab_focus(GTK_WIDGET(view()));
        return xid;
    }

    // Presses `keys` as the farmer does, then lets the page take them in.
    void press(unsigned long xid, const std::string& keys) {
        const std::string command = "xdotool key --window " + std::to_string(xid) + " " + keys;
        ASSERT_TRUE(g_spawn_command_line_sync(command.c_str(), nullptr, nullptr, nullptr, nullptr)) << keys;
        const gint64 until = g_get_monotonic_time() + gint64{200} * 1000;
        runUntil([&] { return g_get_monotonic_time() > until; }, 5);
    }
};

TEST_F(AccessibilityGui, EveryScreenAndDialogOfASmallFarmHasNoSeriousViolation) {
    storeDocument(commandOutput(std::string("'") + ORVANE_NODE + "' '" + ORVANE_SMALL_FARM + "'"));
    launch();
    ASSERT_EQ(drive("registerReady"), json(true));
    ASSERT_TRUE(injectAxe());

    // The probe: axe runs to its end in its own world, under the page's policy, and sees the page
    // (its scripts' objects are not there, the document is).
    const json probe = inAxeWorld("probeTheAxeWorld");
    ASSERT_EQ(probe.value("ran", 0), 1) << probe.dump();
    EXPECT_EQ(probe.value("app", ""), "undefined") << "the check shares the page's objects";
    EXPECT_NE(probe.value("title", ""), "");

    const json scenes = drive("sceneNames");
    ASSERT_TRUE(scenes.is_array() && !scenes.empty()) << scenes;
    for (const json& scene : scenes) {
        const json reached = drive("showScene", json::array({scene}));
        ASSERT_EQ(reached, json(true)) << scene << ": " << reached.dump();
        const json found = inAxeWorld("checkWithAxe");
        ASSERT_TRUE(found.is_array()) << scene << ": " << found.dump();
        EXPECT_TRUE(found.empty()) << scene << ":\n" << found.dump(2);
    }
}

// The smallest window (900 x 600), and the same at 200% as the menu's Zoom In gives it.
TEST_F(AccessibilityGui, ASmallWindowAndDoubleSizeTextKeepWhichAnimalAndItsWithdrawalWhole) {
    storeDocument(commandOutput(std::string("'") + ORVANE_NODE + "' '" + ORVANE_SMALL_FARM + "'"));
    launch();
    ASSERT_EQ(drive("registerReady"), json(true));
    for (const double zoom : {1.0, 2.0}) {
        webkit_web_view_set_zoom_level(view(), zoom);
        EXPECT_EQ(drive("findCutColumns"), json::array())
            << "at zoom " << zoom;
    }
}

TEST_F(AccessibilityGui, TabPastTheEndsOfACardAndOfADialogStaysInThePage) {
    storeDocument(commandOutput(std::string("'") + ORVANE_NODE + "' '" + ORVANE_SMALL_FARM + "'"));
    launch();
    const unsigned long xid = keyboardWindow();
    if (xid == 0) GTEST_SKIP() << "key presses are sent with xdotool on X11";
    auto where = [&] { return drive("whereTheFocusIs"); };

    // The card of an animal with no records, its last control focused.
    ASSERT_EQ(drive("openTheCardOfAnAnimalWithNoRecords"), json(true));
    ASSERT_EQ(drive("focusTheLastTabStop"), json(true));
    press(xid, "Tab");
    json at = where();
    EXPECT_TRUE(at.value("inPage", false)) << at.dump();
    EXPECT_EQ(at.value("focused", ""), at.value("first", "")) << "Tab after the card's last control";
    press(xid, "shift+Tab");
    at = where();
    EXPECT_EQ(at.value("focused", ""), at.value("last", "")) << "Shift+Tab from the page's first control";

    // A dialog: Tab and Shift+Tab go round inside it, never to the dialog itself or out.
    ASSERT_EQ(drive("openTheEditForm"),
              json(true));
    const json opened = where();
    for (int i = 0; i < 40; ++i) {
        at = where();
        if (at.value("focused", "") == at.value("last", "")) break;
        press(xid, "Tab");
    }
    EXPECT_EQ(at.value("focused", ""), at.value("last", "")) << at.dump();
    press(xid, "Tab");
    at = where();
    EXPECT_TRUE(at.value("inDialog", false)) << at.dump();
    EXPECT_EQ(at.value("focused", ""), opened.value("first", "")) << "Tab after the dialog's last control";
    press(xid, "shift+Tab");
    at = where();
    EXPECT_TRUE(at.value("inDialog", false)) << at.dump();
    EXPECT_EQ(at.value("focused", ""), opened.value("last", "")) << "Shift+Tab from the dialog's first control";

    // Escape closes it and the keyboard goes back to the button that opened it.
    press(xid, "Escape");
    EXPECT_EQ(drive("isTheKeyboardBackOnTheOpener"),
              json(true));

    // After a save the card is drawn anew: the new "Edit…" takes the keyboard.
    EXPECT_EQ(drive("saveTheEditFormAndFindTheKeyboard"),
              json({{"redrawn", true}, {"twin", "Edit…"}, {"inView", true}}));
}

}  // namespace
}  // namespace orvane::test_support
