/*
 * Performs menu commands on a real web view and reads their effect back from the page with
 * JavaScript. Each test serves a fixture page, launches it, calls commands->perform and waits with
 * pageBecomes before it checks exact values. The fixture pages count calls to their own functions,
 * so a test can tell one call from two.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/menu_commands.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

// The menu's page commands on the real web view, against fixture pages.
class PageCommandsGuiTest : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        // Comes after the base SetUp because it needs the platform. The web view is looked up
        // through the lambda at the time of a command, so the commands can be made while there is
        // no host yet.
        commands = std::make_unique<MenuCommands>(
            *platform, [this]() -> platform::WebView* { return host ? &host->webView() : nullptr; },
            [] { return nullptr; }, [this] { host->reloadAfterFlush(); });
    }
    void TearDown() override {
        // The commands were given the platform and lambdas that use this fixture, so they go
        // before the harness takes its own parts down.
        commands.reset();
        FarmWebViewHarness::TearDown();
    }

    // Waits until the page's condition holds (a command's script runs after the call returns).
    bool pageBecomes(const std::string& condition) {
        // Boolean() turns any truthy result into a plain true, so a condition may also be an
        // object or a number.
        return runUntil([&] { return inPage("return Boolean(" + condition + ");") == true; }, 30);
    }

    std::unique_ptr<MenuCommands> commands;
};

// Defines printPage beside window.print and counts both, to show which of them a command called.
// The search value "Bess 0042" has nine characters, the number the selection checks below rely on.
constexpr const char* kFarmPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Herd Book · Spring</title><script>
window.calls = {printPage: [], print: 0, backups: 0};
function printPage(title) { calls.printPage.push(title); }
window.print = function () { calls.print++; };
</script></head><body>
<button id="backup-top" onclick="calls.backups++">Back up</button>
<input id="global-search" value="Bess 0042">
<input id="other" value="elsewhere">
</body></html>)";

// Has no printPage, no back-up button and no search field. The one input is there to hold a focus
// and a selection that a stray command would disturb.
constexpr const char* kPlainPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Plain</title><script>
window.printed = 0;
window.print = function () { printed++; };
</script></head><body><p>Nothing to see</p><input id="other" value="keep me"></body></html>)";

TEST_F(PageCommandsGuiTest, PrintCallsThePagesPrintPageOnceWithTheTitle) {
    servePage("index.html", kFarmPage);
    launch();
    commands->perform(platform::MenuAction::Print);
    ASSERT_TRUE(pageBecomes("calls.printPage.length > 0"));
    // Comparing the whole object also proves that window.print was not called and that no back-up
    // was started.
    EXPECT_EQ(inPage("return calls;"),
              (nlohmann::json{{"printPage", {"Herd Book \u00B7 Spring"}}, {"print", 0}, {"backups", 0}}));
}

TEST_F(PageCommandsGuiTest, BackUpClicksTheBackUpButton) {
    servePage("index.html", kFarmPage);
    launch();
    commands->perform(platform::MenuAction::BackUp);
    ASSERT_TRUE(pageBecomes("calls.backups > 0"));
    EXPECT_EQ(inPage("return calls.backups;"), 1);
}

TEST_F(PageCommandsGuiTest, FindAnAnimalFocusesTheSearchFieldAndSelectsItsText) {
    servePage("index.html", kFarmPage);
    launch();
    // Puts the focus elsewhere first, so that only the command can have moved it to the search
    // field.
    inPage("document.getElementById('other').focus();");
    commands->perform(platform::MenuAction::FindAnimal);
    ASSERT_TRUE(pageBecomes("document.activeElement.id === 'global-search'"));
    // A selection from 0 to 9 in a value of length 9 covers the whole text.
    EXPECT_EQ(inPage("const s = document.activeElement; return [s.selectionStart, s.selectionEnd, s.value.length];"),
              (nlohmann::json{0, 9, 9}));
}

TEST_F(PageCommandsGuiTest, APageWithoutTheElementsIsLeftAsItWas) {
    servePage("index.html", kPlainPage);
    launch();
    const std::string state =
        "const o = document.getElementById('other');"
        "return [document.documentElement.outerHTML, document.activeElement.id, o.selectionStart, o.selectionEnd];";
    // Selects characters 2 to 4 of "keep me". Focus and selection are not part of outerHTML, which
    // is why the state reads them separately.
    inPage("const o = document.getElementById('other'); o.focus(); o.setSelectionRange(2, 4);");
    const nlohmann::json before = inPage(state);
    commands->perform(platform::MenuAction::BackUp);
    commands->perform(platform::MenuAction::FindAnimal);
    // Without printPage the page's own window.print() is asked; it proves the scripts before it ran.
    commands->perform(platform::MenuAction::Print);
    ASSERT_TRUE(pageBecomes("window.printed > 0"));
    EXPECT_EQ(inPage(state), before);
    EXPECT_EQ(inPage("return window.printed;"), 1);
}

TEST_F(PageCommandsGuiTest, EditingCommandsActOnTheFocusedField) {
    servePage("index.html", kFarmPage);
    launch();
    // The empty selection at 0 means that an end of 9 can only come from Select All.
    inPage("const s = document.getElementById('global-search'); s.focus(); s.setSelectionRange(0, 0);");
    commands->perform(platform::MenuAction::SelectAll);
    ASSERT_TRUE(pageBecomes("document.activeElement.selectionEnd === 9"));
    // Each step builds on the one before: Cut needs the selection, Paste needs the text that Cut
    // put on the clipboard, and Undo and Redo take the paste back and repeat it. Waiting after
    // each keeps them in order.
    commands->perform(platform::MenuAction::Cut);
    ASSERT_TRUE(pageBecomes("document.activeElement.value === ''"));
    commands->perform(platform::MenuAction::Paste);
    ASSERT_TRUE(pageBecomes("document.activeElement.value === 'Bess 0042'"));
    commands->perform(platform::MenuAction::Undo);
    ASSERT_TRUE(pageBecomes("document.activeElement.value === ''"));
    commands->perform(platform::MenuAction::Redo);
    EXPECT_TRUE(pageBecomes("document.activeElement.value === 'Bess 0042'"));
}

}  // namespace
}  // namespace orvane::test_support
