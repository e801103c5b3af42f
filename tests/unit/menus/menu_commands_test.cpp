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
#include "tests/fakes/fake_platform.h"
#include "tests/fakes/shared_store_environment.h"
#include "tests/fakes/temporary_folder.h"

namespace orvane {
namespace {

auto* const kSharedStore = fakes::registerSharedStoreInTemporaryFolder();

// The launched delegate on the fake platform; the test chooses items of the installed menu bar.
class MenuCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        delegate.applicationDidFinishLaunching();
        platform.log.clear();
    }
    void choose(const std::string& action) { platform.menuBar.choose(action); }
    fakes::FakeWebView& view() { return platform.webView(); }

    fakes::FakePlatform platform;
    AppDelegate delegate{platform};
};

TEST_F(MenuCommandsTest, TheDelegateInstallsTheMenuModelOnce) {
    ASSERT_TRUE(platform.menuBar.installed.has_value());
    EXPECT_EQ(*platform.menuBar.installed, mainMenuBar());
    EXPECT_EQ(platform.menuBar.installs, 1);
}

TEST_F(MenuCommandsTest, PageCommandsRunTheirScriptsInTheMainViewWithoutCompletion) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"backUp", "(function(){var b=document.getElementById('backup-top'); if(b) b.click();})()"},
        {"printPage",
         "if (typeof printPage === 'function') { printPage(document.title); } else { window.print(); }"},
        {"findAnimal",
         "(function(){var s=document.getElementById('global-search'); if(s){s.focus(); s.select();}})()"},
    };
    for (const auto& [action, script] : cases) {
        SCOPED_TRACE(action);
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
        choose("zoomIn");
        steps.push_back(view().zoom);
    }
    EXPECT_LT(steps[8], 2.0);
    EXPECT_EQ(steps[9], 2.0);
    EXPECT_EQ(steps[10], 2.0);
}

TEST_F(MenuCommandsTest, FourZoomOutsAreNotRoundedAndTheFifthStopsAtTheBound) {
    for (int i = 0; i < 4; ++i) choose("zoomOut");
    EXPECT_EQ(view().zoom, 0.6000000000000001);
    choose("zoomOut");
    EXPECT_EQ(view().zoom, 0.6);
    choose("zoomOut");
    EXPECT_EQ(view().zoom, 0.6);
}

TEST_F(MenuCommandsTest, ActualSizeSetsOneFromAnyZoom) {
    for (const double zoom : {0.6, 1.3000000000000003, 2.0}) {
        view().zoom = zoom;
        choose("zoomReset");
        EXPECT_EQ(view().zoom, 1.0);
    }
}

// A save still on its way when the page goes would land after the new page read the document.
TEST_F(MenuCommandsTest, ReloadFirstWaitsForThePagesFlushThenReloadsTheView) {
    choose("reload");
    ASSERT_EQ(view().asyncCalls.size(), 1u);
    EXPECT_EQ(view().asyncCalls[0].body, FarmWebView::kFlushFunctionBody);
    EXPECT_EQ(view().reloads, 0);
    view().settleAsyncCall(0, true);
    EXPECT_EQ(view().reloads, 1);
}

TEST_F(MenuCommandsTest, StandardActionsReachTheWindowTheApplicationAndTheWebEngine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"terminate:", "application.terminate"},
        {"performClose:", "window.performClose"},
        {"performMiniaturize:", "window.miniaturize"},
        {"performZoom:", "window.zoom"},
        {"toggleFullScreen:", "window.toggleFullScreen"},
        {"undo:", "webView.executeEditingCommand Undo"},
        {"redo:", "webView.executeEditingCommand Redo"},
        {"cut:", "webView.executeEditingCommand Cut"},
        {"copy:", "webView.executeEditingCommand Copy"},
        {"paste:", "webView.executeEditingCommand Paste"},
        {"selectAll:", "webView.executeEditingCommand SelectAll"},
    };
    for (const auto& [action, call] : cases) {
        platform.log.clear();
        choose(action);
        EXPECT_EQ(platform.log.calls, std::vector<std::string>{call}) << action;
    }
}

TEST_F(MenuCommandsTest, ThePlatformsOwnActionsAreLeftToThePlatform) {
    int reloads = 0;
    MenuCommands commands(platform, [this]() -> platform::WebView* { return &view(); },
                          [this]() -> platform::Window* { return &platform.window(); }, [&] { ++reloads; });
    for (const char* action : {"hide:", "hideOtherApplications:", "unhideAllApplications:", "noSuchAction"}) {
        EXPECT_FALSE(commands.perform(action)) << action;
    }
    EXPECT_TRUE(commands.perform("reload"));
    EXPECT_EQ(reloads, 1);
}

TEST_F(MenuCommandsTest, CommandsBeforeTheWindowAndViewExistDoNothing) {
    int reloads = 0;
    MenuCommands commands(platform, [] { return nullptr; }, [] { return nullptr; }, [&] { ++reloads; });
    for (const char* action : {"backUp", "zoomIn", "zoomReset", "reload", "performClose:", "copy:"}) {
        EXPECT_TRUE(commands.perform(action)) << action;
    }
    EXPECT_TRUE(platform.log.calls.empty());
    EXPECT_EQ(reloads, 0);
}

TEST_F(MenuCommandsTest, WebsiteAndSupportOpenTheirLinks) {
    choose("openWebsite");
    choose("support");
    ASSERT_EQ(platform.desktop.openedURLs.size(), 2u);
    EXPECT_EQ(platform.desktop.openedURLs[0], SupportConfig::websiteAddress());
    EXPECT_EQ(platform.desktop.openedURLs[1],
              SupportConfig::mailtoLink("Orvane Ploverly support", SupportConfig::body(platform)));
}

TEST_F(MenuCommandsTest, ShowDataFolderRevealsTheSharedStore) {
    kSharedStore->workspace.openedFolders.clear();
    choose("revealData");
    ASSERT_EQ(kSharedStore->workspace.openedFolders.size(), 1u);  // no document yet: the folder
    EXPECT_EQ(kSharedStore->workspace.openedFolders[0], FarmStore::shared().folder());
}

TEST_F(MenuCommandsTest, AboutShowsTheNameTheVersionAndFreshCredits) {
    platform.info = {{"CFBundleShortVersionString", "5.2"}};
    choose("about");
    platform.info = nlohmann::json::object();  // no version: the fallback, read anew
    choose("about");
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
