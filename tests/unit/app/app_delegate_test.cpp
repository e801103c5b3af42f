#include "app/app_delegate.h"

#include <gtest/gtest.h>

#include "store/farm_store.h"
#include "tests/support/fake_platform.h"
#include "tests/support/shared_store_environment.h"
#include "tests/support/temporary_folder.h"
#include "web/farm_web_view.h"

namespace orvane {
namespace {

using platform::TerminateReply;

const auto* const kSharedStore = test_support::registerSharedStoreInTemporaryFolder();

class AppDelegateTest : public ::testing::Test {
protected:
    void launch() { delegate.didLaunch(); }

    test_support::FakePlatform platform;
    AppDelegate delegate{platform};
};

TEST_F(AppDelegateTest, LaunchesInOrderAndLeavesTheWindowHidden) {
    launch();
    const std::vector<std::string> expected = {
        "menuBar.installMainMenu",
        "platform.createWebView",
        "platform.createWindow",
        "window.setContentWebView",
        "window.center",
        "window.rememberFrame KestovarPloverlyMain",
        "webView.load kestovar-farm://app/index.html",
    };
    EXPECT_EQ(platform.log.calls, expected);
    EXPECT_FALSE(platform.window().visible);
    EXPECT_EQ(platform.window().content, &platform.webView());
    EXPECT_EQ(delegate.web()->window.lock().get(), delegate.window());
}

TEST_F(AppDelegateTest, TheMainWindowHasTheApplicationsParameters) {
    launch();
    const auto& parameters = platform.window().parameters;
    EXPECT_EQ(parameters.title, "Orvane Ploverly");
    EXPECT_EQ(parameters.contentSize, (platform::Size{1320, 860}));
    EXPECT_EQ(parameters.minimumSize, (platform::Size{900, 600}));
    EXPECT_EQ(parameters.backgroundColor, (platform::Color{0.114, 0.137, 0.153, 1.0}));
}

TEST_F(AppDelegateTest, TheWindowIsShownOnceAtTheFirstLoad) {
    launch();
    platform.queue.advance(1.0);
    platform.webView().delegate.didFinishNavigation();
    EXPECT_TRUE(platform.window().visible);
    platform.queue.advance(2.0);  // the fallback finds the window shown
    EXPECT_EQ(platform.window().timesPresented, 1);
    EXPECT_EQ(platform.app.activations, 1);
}

TEST_F(AppDelegateTest, TheWindowIsShownAfterTwoAndAHalfSecondsWithoutALoad) {
    launch();
    platform.queue.advance(2.499);
    EXPECT_FALSE(platform.window().visible);
    platform.queue.advance(0.001);
    EXPECT_TRUE(platform.window().visible);
    platform.webView().delegate.didFinishNavigation();  // a late first load changes nothing
    EXPECT_EQ(platform.window().timesPresented, 1);
    EXPECT_EQ(platform.app.activations, 1);
}

TEST_F(AppDelegateTest, ReopenBringsBackAHiddenWindowWithoutActivating) {
    launch();
    EXPECT_TRUE(delegate.reopen(true));
    EXPECT_EQ(platform.window().timesPresented, 0);
    EXPECT_TRUE(delegate.reopen(false));
    EXPECT_EQ(platform.window().timesPresented, 1);
    EXPECT_EQ(platform.app.activations, 0);
}

TEST_F(AppDelegateTest, ClosingTheLastWindowQuits) { EXPECT_TRUE(delegate.mayQuitWhenLastWindowCloses()); }

TEST_F(AppDelegateTest, TheFirstQuitRequestFlushesAndTerminatesWhenTheFlushCompletes) {
    launch();
    EXPECT_EQ(delegate.mayQuit(), TerminateReply::Later);
    EXPECT_TRUE(delegate.quitting());
    ASSERT_EQ(platform.webView().asyncCalls.size(), 1u);
    EXPECT_EQ(platform.webView().asyncCalls[0].body, FarmWebView::kFlushFunctionBody);
    platform.queue.advance(5.0);
    EXPECT_TRUE(platform.app.terminationReplies.empty()) << "the page is still writing out";
    platform.webView().settleAsyncCall(0, true);
    EXPECT_EQ(platform.app.terminationReplies, std::vector<bool>{true});
}

TEST_F(AppDelegateTest, ASecondQuitRequestTerminatesAtOnce) {
    launch();
    EXPECT_EQ(delegate.mayQuit(), TerminateReply::Later);
    EXPECT_EQ(delegate.mayQuit(), TerminateReply::Now);
    EXPECT_EQ(platform.webView().asyncCalls.size(), 1u) << "no second flush";
    EXPECT_TRUE(platform.app.terminationReplies.empty());
}

TEST_F(AppDelegateTest, DeferredCallbacksDoNothingOnceTheDelegateIsGone) {
    auto shortLived = std::make_unique<AppDelegate>(platform);
    shortLived->didLaunch();
    auto window = platform.windows.at(0);
    shortLived.reset();
    platform.queue.advance(3.0);
    EXPECT_FALSE(window->visible);
}

}  // namespace
}  // namespace orvane
