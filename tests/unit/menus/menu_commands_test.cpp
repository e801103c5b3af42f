#include "app/menu_commands.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/credit_text.h"
#include "app/menu_model.h"
#include "app/support_config.h"
#include "store/farm_store.h"
#include "web/farm_web_view.h"
#include "tests/support/fake_platform.h"
#include "tests/support/shared_store_environment.h"
#include "tests/support/temporary_folder.h"

namespace orvane {
namespace {

using platform::MenuAction;

auto* const kSharedStore = test_support::registerSharedStoreInTemporaryFolder();

// The launched delegate on the fake platform; the test chooses items of the installed menu bar.
class MenuCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        delegate.didLaunch();
        platform.log.clear();
    }
    void choose(MenuAction action) { platform.menuBar.choose(action); }
    test_support::FakeWebView& view() { return platform.webView(); }

    test_support::FakePlatform platform;
    AppDelegate delegate{platform};
};

TEST_F(MenuCommandsTest, TheDelegateInstallsTheMenuModelOfThePlatformsDesktopOnce) {
    ASSERT_TRUE(platform.menuBar.installed.has_value());
    EXPECT_EQ(*platform.menuBar.installed, mainMenuBar(platform::Desktop::Linux));
    EXPECT_EQ(platform.menuBar.installs, 1);

    test_support::FakePlatform mac;
    mac.conventions = platform::Desktop::Mac;
    AppDelegate macDelegate{mac};
    macDelegate.didLaunch();
    ASSERT_TRUE(mac.menuBar.installed.has_value());
    EXPECT_EQ(*mac.menuBar.installed, mainMenuBar(platform::Desktop::Mac));
}

TEST_F(MenuCommandsTest, PageCommandsRunTheirScriptsInTheMainViewWithoutCompletion) {
    const std::vector<std::pair<MenuAction, std::string>> cases = {
        {MenuAction::BackUp, "(function(){var b=document.getElementById('backup-top'); if(b) b.click();})()"},
        {MenuAction::Print,
         "if (typeof printPage === 'function') { printPage(document.title); } else { window.print(); }"},
        {MenuAction::FindAnimal,
         "(function(){var s=document.getElementById('global-search'); if(s){s.focus(); s.select();}})()"},
    };
    for (const auto& [action, script] : cases) {
        SCOPED_TRACE(script);
        const size_t before = view().evaluations.size();
        choose(action);
        ASSERT_EQ(view().evaluations.size(), before + 1);
        EXPECT_EQ(view().evaluations.back().script, script);
        EXPECT_FALSE(view().evaluations.back().ended) << "nothing waits for the script";
    }
    EXPECT_EQ(platform.webViews.size(), 1u);
}

TEST_F(MenuCommandsTest, TenZoomInsFromActualSizeReachExactlyTwoAndStayThere) {
    std::vector<double> steps;
    for (int i = 0; i < 11; ++i) {
        choose(MenuAction::ZoomIn);
        steps.push_back(view().zoom);
    }
    EXPECT_LT(steps[8], 2.0);
    EXPECT_EQ(steps[9], 2.0);
    EXPECT_EQ(steps[10], 2.0);
}

TEST_F(MenuCommandsTest, FourZoomOutsAreNotRoundedAndTheFifthStopsAtTheBound) {
    for (int i = 0; i < 4; ++i) choose(MenuAction::ZoomOut);
    EXPECT_EQ(view().zoom, 0.6000000000000001);
    choose(MenuAction::ZoomOut);
    EXPECT_EQ(view().zoom, 0.6);
    choose(MenuAction::ZoomOut);
    EXPECT_EQ(view().zoom, 0.6);
}

TEST_F(MenuCommandsTest, ActualSizeSetsOneFromAnyZoom) {
    for (const double zoom : {0.6, 1.3000000000000003, 2.0}) {
        view().zoom = zoom;
        choose(MenuAction::ActualSize);
        EXPECT_EQ(view().zoom, 1.0);
    }
}

// A save still on its way when the page goes would land after the new page read the document.
TEST_F(MenuCommandsTest, ReloadFirstWaitsForThePagesFlushThenReloadsTheView) {
    choose(MenuAction::Reload);
    ASSERT_EQ(view().asyncCalls.size(), 1u);
    EXPECT_EQ(view().asyncCalls[0].body, FarmWebView::kFlushFunctionBody);
    EXPECT_EQ(view().reloads, 0);
    view().settleAsyncCall(0, true);
    EXPECT_EQ(view().reloads, 1);
}

TEST_F(MenuCommandsTest, UndoAsksThePageFirstAndUndoesTypingOnlyWhenThePageTookNothingBack) {
    for (const auto& [answer, engine] : std::vector<std::pair<std::optional<nlohmann::json>, bool>>{
             {nlohmann::json(true), false}, {nlohmann::json(false), true}, {std::nullopt, true}}) {
        view().asyncCalls.clear();
        platform.log.clear();
        choose(MenuAction::Undo);
        ASSERT_EQ(view().asyncCalls.size(), 1u);
        EXPECT_EQ(view().asyncCalls[0].body, MenuCommands::kUndoFunctionBody);
        EXPECT_EQ(platform.log.calls, std::vector<std::string>{"webView.callAsyncFunction"});
        view().settleAsyncCall(0, answer);
        const std::vector<std::string> after = engine
            ? std::vector<std::string>{"webView.callAsyncFunction", "webView.executeEditingCommand Undo"}
            : std::vector<std::string>{"webView.callAsyncFunction"};
        EXPECT_EQ(platform.log.calls, after) << (answer ? answer->dump() : "no answer");
    }
}

TEST_F(MenuCommandsTest, StandardActionsReachTheWindowTheApplicationAndTheWebEngine) {
    const std::vector<std::pair<MenuAction, std::string>> cases = {
        {MenuAction::Quit, "application.terminate"},
        {MenuAction::HideApplication, "application.hide"},
        {MenuAction::CloseWindow, "window.close"},
        {MenuAction::Minimise, "window.minimise"},
        {MenuAction::ToggleMaximise, "window.toggleMaximise"},
        {MenuAction::ToggleFullScreen, "window.toggleFullScreen"},
        {MenuAction::Redo, "webView.executeEditingCommand Redo"},
        {MenuAction::Cut, "webView.executeEditingCommand Cut"},
        {MenuAction::Copy, "webView.executeEditingCommand Copy"},
        {MenuAction::Paste, "webView.executeEditingCommand Paste"},
        {MenuAction::SelectAll, "webView.executeEditingCommand SelectAll"},
    };
    for (const auto& [action, call] : cases) {
        platform.log.clear();
        choose(action);
        EXPECT_EQ(platform.log.calls, std::vector<std::string>{call}) << call;
    }
}

TEST_F(MenuCommandsTest, ThePlatformsOwnActionsAreLeftToThePlatform) {
    int reloads = 0;
    MenuCommands commands(platform, [this]() -> platform::WebView* { return &view(); },
                          [this]() -> platform::Window* { return &platform.window(); }, [&] { ++reloads; });
    EXPECT_FALSE(commands.perform(MenuAction::HideOtherApplications));
    EXPECT_FALSE(commands.perform(MenuAction::ShowAllApplications));
    EXPECT_TRUE(commands.perform(MenuAction::Reload));
    EXPECT_EQ(reloads, 1);
}

TEST_F(MenuCommandsTest, CommandsBeforeTheWindowAndViewExistDoNothing) {
    int reloads = 0;
    MenuCommands commands(platform, [] { return nullptr; }, [] { return nullptr; }, [&] { ++reloads; });
    for (const MenuAction action : {MenuAction::BackUp, MenuAction::ZoomIn, MenuAction::ActualSize,
                                    MenuAction::Reload, MenuAction::CloseWindow, MenuAction::Copy}) {
        EXPECT_TRUE(commands.perform(action));
    }
    EXPECT_TRUE(platform.log.calls.empty());
    EXPECT_EQ(reloads, 0);
}

TEST_F(MenuCommandsTest, WebsiteAndSupportOpenTheirLinks) {
    choose(MenuAction::OpenWebsite);
    choose(MenuAction::ContactSupport);
    ASSERT_EQ(platform.desktop.openedURLs.size(), 2u);
    EXPECT_EQ(platform.desktop.openedURLs[0], SupportConfig::websiteAddress());
    EXPECT_EQ(platform.desktop.openedURLs[1],
              SupportConfig::mailtoLink("Orvane Ploverly support", SupportConfig::body(platform)));
}

TEST_F(MenuCommandsTest, ShowDataFolderRevealsTheSharedStore) {
    kSharedStore->workspace.openedFolders.clear();
    choose(MenuAction::ShowDataFolder);
    ASSERT_EQ(kSharedStore->workspace.openedFolders.size(), 1u);  // no document yet: the folder
    EXPECT_EQ(kSharedStore->workspace.openedFolders[0], FarmStore::shared().folder());
}

TEST_F(MenuCommandsTest, AboutShowsTheNameTheVersionAndFreshCredits) {
    platform.info = {{"CFBundleShortVersionString", "5.2"}};
    choose(MenuAction::About);
    platform.info = nlohmann::json::object();  // no version: the fallback, read anew
    choose(MenuAction::About);
    ASSERT_EQ(platform.about.shown.size(), 2u);
    EXPECT_EQ(platform.about.shown[0].applicationName, "Orvane Ploverly");
    EXPECT_EQ(platform.about.shown[0].applicationVersion, "5.2");
    EXPECT_EQ(platform.about.shown[1].applicationVersion, "4.1");
    const auto credits = creditText();
    EXPECT_EQ(platform.about.shown[1].credits.text(), credits.text());
    EXPECT_EQ(platform.about.shown[1].credits.runs(), credits.runs());
}

}  // namespace
}  // namespace orvane
