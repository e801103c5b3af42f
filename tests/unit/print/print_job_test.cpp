#include "print/print_job.h"

#include <gtest/gtest.h>

#include "print/print_content_policy.h"
#include "store/farm_store.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temporary_folder.h"
#include "web/farm_scheme_handler.h"
#include "web/farm_web_view.h"

namespace orvane {
namespace {

using platform::PrintOutcome;

constexpr const char* kDocument = "<!doctype html><link rel=stylesheet href=print.css><h1>Herd book</h1>";

// The web host with the print module, a window, and the page's side played through the bridge.
class PrintJobTest : public ::testing::Test {
protected:
    PrintJobTest() {
        platform.folders.supportDirectories = {home.path() / "share"};
        platform.folders.home = home.path();
        store = std::make_unique<FarmStore>(platform.folders, platform.wallClock, platform.desktop);
        host = std::make_unique<FarmWebView>(platform, *store, PrintJob::factory(platform));
        window = platform.createWindow({});
        host->window = window;
    }

    // Posts a "print" message as the page would and runs the task it queues; returns the reply.
    nlohmann::json post(nlohmann::json message) {
        message["action"] = "print";
        nlohmann::json reply;
        host->didReceiveScriptMessage(message, [&](platform::ScriptMessageAnswer answer) {
            const auto* value = std::get_if<nlohmann::json>(&answer);
            reply = value ? *value : nullptr;
        });
        platform.queue.runPending();
        return reply;
    }
    void printDocument(const std::string& title = "Herd book") { post({{"html", kDocument}, {"title", title}}); }

    test_support::FakeWebView& mainView() { return platform.webView(0); }
    // Valid only while its job lives.
    test_support::FakeWebView& printView() { return *platform.webViews.back(); }
    test_support::FakeWindow& fakeWindow() { return platform.window(0); }
    std::vector<test_support::FakePrintOperations::Dialog>& dialogs() { return platform.printing.dialogs; }

    test_support::TemporaryFolder home;
    test_support::FakePlatform platform;
    std::unique_ptr<FarmStore> store;
    std::unique_ptr<FarmWebView> host;
    std::shared_ptr<platform::Window> window;
};

TEST_F(PrintJobTest, RendersTheDocumentInAHiddenViewOfItsOwnUnderThePrivateScheme) {
    printDocument();
    ASSERT_EQ(platform.webViews.size(), 2u);
    ASSERT_NE(host->printJob(), nullptr);

    const auto& configuration = printView().configuration;
    EXPECT_EQ(configuration.urlScheme, "kestovar-farm");
    // The main view's own handler, so that a printed document shows the farm's photos too.
    const auto* handler = dynamic_cast<FarmSchemeHandler*>(configuration.schemeHandler.get());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(configuration.schemeHandler, mainView().configuration.schemeHandler);
    EXPECT_EQ(handler->webFiles().root(), std::filesystem::path("/opt/ploverly/resources/web"));
    EXPECT_FALSE(configuration.persistentWebsiteDataStore);
    EXPECT_TRUE(configuration.lightAppearance);
    EXPECT_FALSE(configuration.javaScriptMarkupEnabled) << "the document's own scripts never run";
    EXPECT_FALSE(configuration.connectionHintsEnabled) << "no connection is opened ahead of a load";
    EXPECT_EQ(configuration.initialSize, (platform::Size{540, 720}));
    EXPECT_FALSE(configuration.documentStartScript);
    EXPECT_FALSE(configuration.scriptMessageHandlerWithReply);

    EXPECT_EQ(fakeWindow().hiddenViews, std::vector<platform::WebView*>{&printView()});
    ASSERT_EQ(printView().loadedHTML.size(), 1u);
    EXPECT_EQ(printView().loadedHTML[0],
              (std::pair<std::string, std::string>{withPrintViewContentPolicy(kDocument), "kestovar-farm://app/"}));
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(PrintJobTest, ThePrintViewLoadsItsDocumentAndGoesNowhereAfter) {
    using platform::NavigationPolicy;
    printDocument();
    auto decide = [&](std::optional<std::string> url) {
        return printView().delegate.decidePolicyForNavigationAction({false, std::move(url)});
    };
    EXPECT_EQ(decide("kestovar-farm://app/"), NavigationPolicy::Allow) << "the document itself";
    for (const char* url : {"kestovar-farm://app/", "https://example.invalid/", "kestovar-farm://app/index.html",
                            "about:blank", "data:text/html,x", "mailto:vet@example.invalid"}) {
        EXPECT_EQ(decide(url), NavigationPolicy::Cancel) << url;
    }
    EXPECT_EQ(decide(std::nullopt), NavigationPolicy::Cancel);
    EXPECT_TRUE(platform.desktop.openedURLs.empty()) << "nothing reaches the desktop";
}

TEST_F(PrintJobTest, PrintsAQuarterSecondAfterTheFontsReportAndTheFallbackThenFindsItStarted) {
    printDocument();
    platform.queue.advance(1.0);
    printView().delegate.didFinishNavigation();
    ASSERT_EQ(printView().asyncCalls.size(), 1u);
    EXPECT_EQ(printView().asyncCalls[0].body, "return document.fonts ? document.fonts.ready.then(() => true) : true;");
    EXPECT_TRUE(printView().evaluations.empty()) << "an evaluation would not wait for the fonts' promise";
    platform.queue.advance(2.0);
    EXPECT_TRUE(dialogs().empty()) << "printing waits for the fonts";

    printView().settleAsyncCall(0, true);
    platform.queue.advance(0.249);
    EXPECT_TRUE(dialogs().empty());
    platform.queue.advance(0.001);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(host->printJob() && static_cast<const PrintJob*>(host->printJob())->started());
    EXPECT_EQ(dialogs()[0].webView, &printView());
    EXPECT_EQ(dialogs()[0].parent, window.get());
    EXPECT_EQ(dialogs()[0].settings, PrintJob::defaultPageSettings());
    EXPECT_EQ(dialogs()[0].jobTitle, "Herd book");

    platform.queue.advance(5.0);  // past the fallback
    printView().delegate.didFailNavigation();
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(PrintJobTest, AFontsWaitThatFailsOrGivesSomethingElseStillPrintsAQuarterSecondAfter) {
    const std::optional<nlohmann::json> answers[] = {std::nullopt, nlohmann::json("loading")};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer ? answer->dump() : "rejected");
        const size_t before = dialogs().size();
        printDocument();
        printView().delegate.didFinishNavigation();
        printView().settleAsyncCall(0, answer);
        platform.queue.advance(0.249);
        EXPECT_EQ(dialogs().size(), before);
        platform.queue.advance(0.001);
        ASSERT_EQ(dialogs().size(), before + 1);
        platform.printing.end(before, PrintOutcome::Cancelled);
    }
}

TEST_F(PrintJobTest, ALoadThatNeverEndsPrintsAtTheFallback) {
    printDocument();
    platform.queue.advance(4.999);
    EXPECT_TRUE(dialogs().empty());
    platform.queue.advance(0.001);
    ASSERT_EQ(dialogs().size(), 1u);

    // A load that ends after all finds printing begun.
    printView().delegate.didFinishNavigation();
    printView().settleAsyncCall(0, true);
    platform.queue.advance(1.0);
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(PrintJobTest, AFailedLoadPrintsAtOnceWithWhatTheViewShows) {
    printDocument();
    printView().delegate.didFailNavigation();
    ASSERT_EQ(dialogs().size(), 1u);
    platform.queue.advance(5.0);
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(PrintJobTest, TheEndOfTheDialogRemovesTheViewAndLetsTheNextPrintStart) {
    for (PrintOutcome outcome : {PrintOutcome::Printed, PrintOutcome::Cancelled, PrintOutcome::Failed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        const size_t before = dialogs().size();
        printDocument();
        printView().delegate.didFailNavigation();
        ASSERT_EQ(dialogs().size(), before + 1);

        platform.printing.end(before, outcome);
        EXPECT_TRUE(fakeWindow().hiddenViews.empty());
        EXPECT_EQ(host->printJob(), nullptr);
        platform.queue.advance(10.0);  // the released job's timers do nothing
        EXPECT_EQ(dialogs().size(), before + 1);
    }
    EXPECT_EQ(platform.webViews.size(), 4u) << "one print view for each of the three prints";
}

TEST_F(PrintJobTest, ARequestWhileAPrintRunsIsDroppedButAnswered) {
    EXPECT_EQ(post({{"html", kDocument}}), (nlohmann::json{{"ok", true}}));
    EXPECT_EQ(post({{"html", "<p>second</p>"}}), (nlohmann::json{{"ok", true}}));
    EXPECT_EQ(platform.webViews.size(), 2u);
    platform.queue.advance(5.0);
    ASSERT_EQ(dialogs().size(), 1u);

    post({{"html", "<p>while the dialog is open</p>"}});
    EXPECT_EQ(platform.webViews.size(), 2u);
    platform.printing.end(0);

    post({{"html", "<p>after</p>"}});
    ASSERT_EQ(platform.webViews.size(), 3u);
    EXPECT_EQ(printView().loadedHTML.at(0).first, withPrintViewContentPolicy("<p>after</p>"));
}

TEST_F(PrintJobTest, TheJobTitleAndOrientationAreThePagesOrPloverlyUpright) {
    struct Case {
        nlohmann::json message;
        std::string title;
        platform::Orientation pages = platform::Orientation::Portrait;
    };
    const std::vector<Case> cases = {
        {{{"html", kDocument}, {"title", "Medicine book"}, {"orientation", "landscape"}}, "Medicine book",
         platform::Orientation::Landscape},
        {{{"html", kDocument}}, "Ploverly"},
        {{{"html", kDocument}, {"title", 7}, {"orientation", "sideways"}}, "Ploverly"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        post(cases[i].message);
        printView().delegate.didFailNavigation();
        ASSERT_EQ(dialogs().size(), i + 1);
        EXPECT_EQ(dialogs()[i].jobTitle, cases[i].title);
        platform::PageSettings expected = PrintJob::defaultPageSettings();
        expected.orientation = cases[i].pages;
        EXPECT_EQ(dialogs()[i].settings, expected) << "only the orientation differs";
        platform.printing.end(i);
    }
}

TEST_F(PrintJobTest, WithoutHTMLTheMainViewIsPrintedUntitledAndWithoutAJob) {
    const std::vector<nlohmann::json> messages = {
        {{"html", ""}, {"title", "Herd book"}}, {{"title", "Herd book"}}, {{"html", nullptr}}};
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(messages[i].dump());
        EXPECT_EQ(post(messages[i]), (nlohmann::json{{"ok", true}}));
        ASSERT_EQ(dialogs().size(), i + 1);
        EXPECT_EQ(dialogs()[i].webView, &mainView());
        EXPECT_EQ(dialogs()[i].parent, window.get());
        EXPECT_EQ(dialogs()[i].settings, PrintJob::defaultPageSettings());
        EXPECT_EQ(dialogs()[i].jobTitle, std::nullopt);
    }
    EXPECT_EQ(platform.webViews.size(), 1u);
    EXPECT_EQ(host->printJob(), nullptr);
    EXPECT_TRUE(fakeWindow().hiddenViews.empty());

    // The main view's print does not hold back an HTML print.
    printDocument();
    EXPECT_NE(host->printJob(), nullptr);
}

TEST_F(PrintJobTest, NothingIsPrintedWithoutAWindowOrAResourcesFolder) {
    host->window.reset();
    window.reset();
    platform.windows.clear();
    post({{"html", kDocument}});
    post({{"html", ""}});
    EXPECT_EQ(platform.webViews.size(), 1u);
    EXPECT_TRUE(dialogs().empty());

    window = platform.createWindow({});
    host->window = window;
    platform.resources.reset();
    post({{"html", kDocument}});
    EXPECT_EQ(platform.webViews.size(), 1u);
    EXPECT_EQ(host->printJob(), nullptr);
}

TEST(PrintInfo, MarginsOfHalfAnInchPortraitScaledToTheWidthAndNotCentred) {
    const auto settings = PrintJob::defaultPageSettings();
    EXPECT_EQ(settings.topMargin, 36.0);
    EXPECT_EQ(settings.bottomMargin, 36.0);
    EXPECT_EQ(settings.leftMargin, 36.0);
    EXPECT_EQ(settings.rightMargin, 36.0);
    EXPECT_EQ(settings.horizontalPagination, platform::Pagination::Fit);
    EXPECT_EQ(static_cast<int>(settings.horizontalPagination), 1);
    EXPECT_EQ(settings.verticalPagination, platform::Pagination::Automatic);
    EXPECT_EQ(static_cast<int>(settings.verticalPagination), 0);
    EXPECT_FALSE(settings.horizontallyCentered);
    EXPECT_FALSE(settings.verticallyCentered);
    EXPECT_EQ(settings.orientation, platform::Orientation::Portrait);
}

}  // namespace
}  // namespace orvane
