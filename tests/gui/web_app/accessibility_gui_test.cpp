// The farm application checked for accessibility where it runs: axe-core (pinned under
// tools/axe) goes into the shipped page in a script world of its own, so the page, its scripts
// and its content policy stay exactly as shipped, and looks at every screen and dialog of a small
// farm. Any violation of serious or critical impact fails, and so does an empty column head.
#include <string>
#include <vector>

#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"
#include "store/whole_file.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "tests/gui/web_host/page_script.h"
#include "tests/support/command_output.h"
#include "tests/gui/menus/x11_window.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

constexpr const char* kAxeWorld = "orvane-accessibility-check";

// Where the page is taken before each check: a screen, or a dialog opened on one.
struct Scene {
    const char* name;
    const char* script;  // page driver lines that bring the scene up
};

// The page driver's lines for going to a side bar entry and opening a dialog by its button.
constexpr const char* kSceneHelpers = R"JS(
    const closeDialogs = () => { for (const d of document.querySelectorAll('dialog[open]')) d.close(); };
    const section = async (label) => {
      closeDialogs();
      await until(() => !document.querySelector('dialog[open]'), 'the dialogs to close');
      // A side bar entry may carry a count after its name.
      const entry = [...document.querySelectorAll('nav.sidebar button')].find((b) => text(b).startsWith(label));
      if (!entry) throw new Error('no side bar entry ' + label);
      entry.click();
      await until(() => document.querySelector('#view h1'), 'the screen ' + label);
    };
    const dialogFrom = async (label) => {
      buttonNamed(document.getElementById('view'), label).click();
      await until(openDialog, 'the dialog of ' + label);
    };
)JS";

const std::vector<Scene> kScenes = {
    {"Today", "await section('Today');"},
    {"Falls due", "await section('Today'); window.__kvApp.show('due'); await until(() => text(document.querySelector('#view h1')) !== 'Today', 'falls due');"},
    {"Register", "await section('Register');"},
    {"Add an animal", "await section('Register'); await dialogFrom('Add an animal…');"},
    {"Add several", "await section('Register'); await dialogFrom('Add several…');"},
    {"Add a record", "await section('Register'); await dialogFrom('Add a record…');"},
    {"Animal card", "await section('Register'); await registerReady(); registerRows()[0].click();"
                    " await until(() => document.querySelector('#view table.records'), 'the card');"},
    {"Edit an animal", "await section('Register'); await registerReady(); registerRows()[0].click();"
                       " await until(() => document.querySelector('#view table.records'), 'the card');"
                       " await dialogFrom('Edit…');"},
    {"Batches", "await section('Batches');"},
    {"Add a batch", "await section('Batches'); await dialogFrom('Add a batch…');"},
    {"A batch's record", "await section('Batches'); await dialogFrom('Add a record…');"},
    {"A batch's card", "await section('Batches'); document.querySelector('#view .batches-table td button.link').click();"
                       " await until(openDialog, 'the batch card');"},
    {"In withdrawal", "await section('In withdrawal');"},
    {"Milk at a milking", "await section('Milk at a milking');"},
    {"Eggs on a day", "await section('Eggs on a day');"},
    {"Milk clear as the vet directs", "await section('Register'); const m = await import('/js/ui/milk_release_form.js');"
                                      " const app = window.__kvApp;"
                                      " m.openMilkReleaseForm(app, app.farm.doc.records.find((r) => r.type === 'treatment'));"
                                      " await until(openDialog, 'the milk clear form');"},
    {"Medicine book", "await section('Medicine book');"},
    {"Record a treatment", "await section('Medicine book'); await dialogFrom('Record a treatment…');"},
    {"Records", "await section('Records');"},
    {"Weights", "await section('Weights');"},
    {"Weigh a group", "await section('Weights'); await dialogFrom('Weigh a group…');"},
    {"Medicines", "await section('Medicines');"},
    {"Add a medicine", "await section('Medicines'); await dialogFrom('Add a medicine…');"},
    {"Medicine cabinet", "await section('Medicine cabinet');"},
    {"Add a purchase", "await section('Medicine cabinet'); await dialogFrom('Add a purchase…');"},
    {"Reports", "await section('Reports');"},
    {"Places and groups", "await section('Places and groups');"},
    {"Add a place", "await section('Places and groups'); await dialogFrom('Add a place…');"},
    {"Farm and back-ups", "await section('Farm and back-ups');"},
    {"First start", "await section('Today'); const m = await import('/js/ui/farm_settings.js');"
                    " m.openFirstStart(window.__kvApp); await until(openDialog, 'the first start');"},
};

// Runs axe over the open dialog, or else the whole page, and keeps what must not be there.
constexpr const char* kAxeCheck = R"JS(
    const dialog = [...document.querySelectorAll('dialog[open]')].pop();
    const result = await axe.run(dialog || document, { resultTypes: ['violations'] });
    return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical' || v.id === 'empty-table-header')
      .map((v) => ({ rule: v.id, impact: v.impact, help: v.help,
                     where: v.nodes.slice(0, 3).map((n) => n.target.join(' ') + ': ' + n.failureSummary) }));
)JS";

class AccessibilityGui : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        serveFolder(ORVANE_WEB_APP_FOLDER);
    }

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

    json inAxeWorld(const std::string& body) { return test_support::inPage(view(), body, 120, kAxeWorld); }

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
    json drive(const std::string& body) { return inPage(pageDriver() + kSceneHelpers + body); }
};

TEST_F(AccessibilityGui, EveryScreenAndDialogOfASmallFarmHasNoSeriousViolation) {
    storeDocument(commandOutput(std::string("'") + ORVANE_NODE + "' '" + ORVANE_SMALL_FARM + "'"));
    launch();
    ASSERT_EQ(drive("await registerReady(); return true;"), json(true));
    ASSERT_TRUE(injectAxe());

    // The probe: axe runs to its end in its own world, under the page's policy, and sees the page
    // (its scripts' objects are not there, the document is).
    const json probe = inAxeWorld(
        "const r = await axe.run(document, { runOnly: ['document-title'] });"
        " return { ran: r.passes.length + r.violations.length, app: typeof window.__kvApp,"
        "          title: document.title };");
    ASSERT_EQ(probe.value("ran", 0), 1) << probe.dump();
    EXPECT_EQ(probe.value("app", ""), "undefined") << "the check shares the page's objects";
    EXPECT_NE(probe.value("title", ""), "");

    for (const auto& scene : kScenes) {
        const json reached = drive(std::string(scene.script) + " return true;");
        ASSERT_EQ(reached, json(true)) << scene.name << ": " << reached.dump();
        const json found = inAxeWorld(kAxeCheck);
        ASSERT_TRUE(found.is_array()) << scene.name << ": " << found.dump();
        EXPECT_TRUE(found.empty()) << scene.name << ":\n" << found.dump(2);
    }
}

// On each list an inspector asks for, the columns that say which animal it is and whether it is
// in withdrawal must show whole, and the list must end within the window.
constexpr const char* kWholeColumns = R"JS(
    const whole = new Set(['Official tag', 'EID', 'Status', 'Animal', 'Date', 'Meat clear on', 'Milk clear on',
                           'Meat clear', 'Milk clear', 'Meat clear from', 'Milk clear from', 'Eggs clear from']);
    const shown = (el) => el.getClientRects().length > 0;
    const problems = [];
    for (const label of ['Register', 'In withdrawal', 'Medicine book']) {
      await section(label);
      const grid = await until(() => document.querySelector('#view [role=grid]'), 'the list of ' + label);
      await until(() => grid.querySelector('.vrow'), 'the rows of ' + label);
      const heads = [...grid.querySelectorAll('.grid-head .cell')].filter(shown).map((c) => text(c).replace(/[▲▼]/g, '').trim());
      const right = grid.getBoundingClientRect().right;
      if (right > document.documentElement.clientWidth + 1) problems.push(`${label}: the list ends off the window (${right})`);
      for (const row of grid.querySelectorAll('.vrow')) {
        [...row.querySelectorAll('.cell')].filter(shown).forEach((cell, i) => {
          if (whole.has(heads[i]) && cell.scrollWidth > cell.clientWidth + 1) {
            problems.push(`${label}: ${heads[i]} "${text(cell)}" is cut (${cell.clientWidth} of ${cell.scrollWidth})`);
          }
        });
      }
    }
    return problems;
)JS";

// The Tab stops of the open dialog, or else of the page, in document order.
constexpr const char* kTabStops = R"JS(
    const scope = [...document.querySelectorAll('dialog[open]')].pop() || document.body;
    const stops = [...scope.querySelectorAll('a[href], button, input, select, textarea, [tabindex]')]
      .filter((el) => !el.disabled && el.tabIndex >= 0 && el.type !== 'hidden' && el.getClientRects().length > 0);
)JS";

// Where the keyboard is, in words a failure can show, and the ends of the Tab order.
constexpr const char* kWhereFocusIs = R"JS(
    const name = (el) => (el ? (el.id ? '#' + el.id : '') + el.tagName + ' ' + (text(el) || el.getAttribute('aria-label') || '') : 'nothing');
    const active = document.activeElement;
    return { focused: name(active), inPage: document.hasFocus(), first: name(stops[0]), last: name(stops[stops.length - 1]),
             inDialog: scope !== document.body && scope.contains(active) && active !== scope };
)JS";

// The smallest window (900 x 600), and the same at 200% as the menu's Zoom In gives it.
TEST_F(AccessibilityGui, ASmallWindowAndDoubleSizeTextKeepWhichAnimalAndItsWithdrawalWhole) {
    storeDocument(commandOutput(std::string("'") + ORVANE_NODE + "' '" + ORVANE_SMALL_FARM + "'"));
    launch();
    ASSERT_EQ(drive("await registerReady(); return true;"), json(true));
    for (const double zoom : {1.0, 2.0}) {
        webkit_web_view_set_zoom_level(view(), zoom);
        EXPECT_EQ(drive(std::string("await new Promise((r) => setTimeout(r, 300));") + kWholeColumns), json::array())
            << "at zoom " << zoom;
    }
}

TEST_F(AccessibilityGui, TabPastTheEndsOfACardAndOfADialogStaysInThePage) {
    storeDocument(commandOutput(std::string("'") + ORVANE_NODE + "' '" + ORVANE_SMALL_FARM + "'"));
    launch();
    const unsigned long xid = keyboardWindow();
    if (xid == 0) GTEST_SKIP() << "key presses are sent with xdotool on X11";
    auto where = [&] { return drive(std::string(kTabStops) + kWhereFocusIs); };

    // The card of an animal with no records, its last control focused.
    ASSERT_EQ(drive(R"JS(
        await registerReady();
        registerRows().find((r) => text(r).includes('UK 123450 600007')).click();
        await until(() => text(document.querySelector('#view h1')).includes('600007'), 'the card');
        return true;)JS"), json(true));
    ASSERT_EQ(drive(std::string(kTabStops) + "stops[stops.length - 1].focus(); return document.hasFocus();"), json(true));
    press(xid, "Tab");
    json at = where();
    EXPECT_TRUE(at.value("inPage", false)) << at.dump();
    EXPECT_EQ(at.value("focused", ""), at.value("first", "")) << "Tab after the card's last control";
    press(xid, "shift+Tab");
    at = where();
    EXPECT_EQ(at.value("focused", ""), at.value("last", "")) << "Shift+Tab from the page's first control";

    // A dialog: Tab and Shift+Tab go round inside it, never to the dialog itself or out.
    ASSERT_EQ(drive("window.__opener = buttonNamed(document.getElementById('view'), 'Edit…'); window.__opener.focus();"
                    " window.__opener.click(); await until(openDialog, 'the form'); return true;"),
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
    EXPECT_EQ(drive("await until(() => !openDialog(), 'the form to close');"
                    " return document.activeElement === window.__opener;"),
              json(true));

    // After a save the card is drawn anew: the new "Edit…" takes the keyboard.
    EXPECT_EQ(drive(R"JS(
        window.__opener.click();
        const dialog = await until(openDialog, 'the form');
        type(byLabel(dialog, 'Name'), 'Primrose');
        dialog.querySelector('button[type=submit]').click();
        await until(() => !openDialog() && text(document.querySelector('#view h1')), 'the card drawn anew');
        await until(() => document.activeElement !== document.body, 'the keyboard back');
        const active = document.activeElement;
        return { redrawn: !window.__opener.isConnected, twin: text(active), inView: document.getElementById('view').contains(active) };
    )JS"),
              json({{"redrawn", true}, {"twin", "Edit…"}, {"inView", true}}));
}

}  // namespace
}  // namespace orvane::test_support
