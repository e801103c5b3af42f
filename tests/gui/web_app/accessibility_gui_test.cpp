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
    {"In withdrawal", "await section('In withdrawal');"},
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

}  // namespace
}  // namespace orvane::test_support
