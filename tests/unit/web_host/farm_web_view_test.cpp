#include "web/farm_web_view.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/scheme_task.h"
#include "store/farm_store.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temporary_folder.h"
#include "web/base64.h"
#include "web/bootstrap_script.h"
#include "web/farm_scheme_handler.h"

namespace orvane {
namespace {

using test_support::FakePlatform;

constexpr double kSettle = FarmWebView::kFlushSettleSeconds;

class FarmWebViewTest : public ::testing::Test {
protected:
    FarmWebViewTest() {
        platform.folders.supportDirectories = {home.path() / "share"};
        platform.folders.home = home.path();
    }

    FarmStore& store() {
        if (!store_) store_ = std::make_unique<FarmStore>(platform.folders, platform.wallClock, platform.desktop);
        return *store_;
    }
    void writeDocument(const std::string& bytes) {
        std::ofstream(store().documentPath(), std::ios::binary) << bytes;
    }
    FarmWebView& host() {
        if (!host_) host_ = std::make_unique<FarmWebView>(platform, store());
        return *host_;
    }
    test_support::FakeWebView& view() {
        host();
        return platform.webView();
    }

    test_support::TemporaryFolder home;
    FakePlatform platform;
    std::unique_ptr<FarmStore> store_;
    std::unique_ptr<FarmWebView> host_;
};

TEST_F(FarmWebViewTest, ConfiguresTheOneWebViewForTheFarmApplication) {
    const auto& configuration = view().configuration;
    EXPECT_EQ(configuration.urlScheme, "kestovar-farm");
    EXPECT_TRUE(configuration.persistentWebsiteDataStore);
    EXPECT_FALSE(configuration.javaScriptCanOpenWindowsAutomatically);
    EXPECT_TRUE(configuration.elementFullscreenEnabled);
    EXPECT_EQ(configuration.scriptMessageHandlerWithReply, "orvaneNative");
    EXPECT_EQ(configuration.initialSize, (platform::Size{1320, 860}));
    EXPECT_TRUE(configuration.allowsMagnification);
    EXPECT_FALSE(configuration.allowsBackForwardNavigationGestures);
    EXPECT_EQ(configuration.underPageBackgroundColor, (platform::Color{0.114, 0.137, 0.153, 1.0}));
    EXPECT_FALSE(configuration.lightAppearance);

    const auto* handler = dynamic_cast<FarmSchemeHandler*>(configuration.schemeHandler.get());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->webFiles().root(), std::filesystem::path("/opt/ploverly/resources/web"));
    EXPECT_EQ(handler->photoFolder(), store().photoFolder());
}

TEST_F(FarmWebViewTest, TheSchemeRootIsNormalised) {
    platform.resources = "/opt/ploverly/bin/../resources/./";
    const auto* handler = dynamic_cast<FarmSchemeHandler*>(view().configuration.schemeHandler.get());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->webFiles().root(), std::filesystem::path("/opt/ploverly/resources/web"));
}

TEST_F(FarmWebViewTest, TheBootstrapScriptCarriesTheStoredBytesOnlyWhenThereAreAny) {
    const std::string shellOnly = "window.__KV_SHELL = 'mac-native';";
    struct Case {
        const char* name;
        std::optional<std::string> document;
        std::string script;
    };
    const std::string notUtf8("{\"n\":\"\xff\xfe\x00\x80\"}", 12);
    const std::vector<Case> cases = {
        {"no document", std::nullopt, shellOnly},
        {"empty document", std::string(), shellOnly},
        {"one byte", std::string("x"), shellOnly + " window.__KV_DB_B64 = 'eA==';"},
        {"bytes that are not UTF-8", notUtf8, shellOnly + " window.__KV_DB_B64 = '" + base64Encode(notUtf8) + "';"},
    };
    for (const auto& c : cases) {
        FakePlatform fresh;
        test_support::TemporaryFolder folder;
        fresh.folders.supportDirectories = {folder.path()};
        FarmStore freshStore(fresh.folders, fresh.wallClock, fresh.desktop);
        if (c.document) std::ofstream(freshStore.documentPath(), std::ios::binary) << *c.document;
        FarmWebView freshHost(fresh, freshStore);
        EXPECT_EQ(fresh.webView().configuration.documentStartScript, c.script) << c.name;
    }
}

TEST_F(FarmWebViewTest, AFolderInPlaceOfTheDocumentCountsAsNoDocument) {
    std::filesystem::create_directories(store().documentPath());
    EXPECT_EQ(view().configuration.documentStartScript, "window.__KV_SHELL = 'mac-native';");
}

TEST_F(FarmWebViewTest, LoadsTheApplicationPage) {
    host().load();
    ASSERT_EQ(view().loads, std::vector<std::string>{"kestovar-farm://app/index.html"});
    EXPECT_EQ(view().loadTimeout, 60.0);
}

TEST_F(FarmWebViewTest, OnlyTheFirstFinishedNavigationCallsOnFirstLoad) {
    int calls = 0;
    host().onFirstLoad = [&] { ++calls; };
    view().delegate.didFinishNavigation();
    view().delegate.didFinishNavigation();
    view().delegate.webContentProcessDidTerminate();
    view().delegate.didFinishNavigation();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view().reloads, 1);
}

TEST_F(FarmWebViewTest, AFinishedNavigationWithoutCallbackIsHarmless) {
    view().delegate.didFinishNavigation();
    int calls = 0;
    host().onFirstLoad = [&] { ++calls; };
    view().delegate.didFinishNavigation();
    EXPECT_EQ(calls, 0);
}

TEST_F(FarmWebViewTest, FlushWaitsForThePagesPromiseOrSettlesBrieflyWithoutOne) {
    struct Case {
        std::string what;
        std::optional<nlohmann::json> answer;
        double completesAfter;
    };
    const std::vector<Case> cases = {
        {"a promise awaited to the end", nlohmann::json(true), 0.0},
        {"no promise to wait for", nlohmann::json(false), kSettle},
        {"a flush that threw or was rejected", std::nullopt, kSettle},
    };
    for (const Case& c : cases) {
        int completions = 0;
        const size_t call = view().asyncCalls.size();
        host().flush([&] { ++completions; });
        ASSERT_EQ(view().asyncCalls.size(), call + 1);
        EXPECT_EQ(view().asyncCalls[call].body, FarmWebView::kFlushFunctionBody);
        platform.queue.advance(3.0);  // a large document takes the page a while to serialise
        EXPECT_EQ(completions, 0) << c.what;
        view().settleAsyncCall(call, c.answer);
        if (c.completesAfter > 0) {
            platform.queue.advance(c.completesAfter - 0.001);
            EXPECT_EQ(completions, 0) << c.what;
            platform.queue.advance(0.001);
        }
        EXPECT_EQ(completions, 1) << c.what;
        platform.queue.advance(60.0);
        EXPECT_EQ(completions, 1) << c.what;
    }
}

TEST_F(FarmWebViewTest, FlushCompletesAfterThirtySecondsWhenThePageNeverAnswers) {
    int completions = 0;
    host().flush([&] { ++completions; });
    platform.queue.advance(29.999);
    EXPECT_EQ(completions, 0);
    platform.queue.advance(0.001);
    EXPECT_EQ(completions, 1);
    view().settleAsyncCall(0, true);  // a late answer changes nothing
    EXPECT_EQ(completions, 1);
}

TEST_F(FarmWebViewTest, OverlappingFlushesEachCompleteOnce) {
    int first = 0;
    int second = 0;
    host().flush([&] { ++first; });
    platform.queue.advance(0.5);
    host().flush([&] { ++second; });
    view().settleAsyncCall(1, true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    view().settleAsyncCall(0, false);
    platform.queue.advance(kSettle);
    EXPECT_EQ(first, 1);
    platform.queue.advance(40.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// The page's document-start script after a save, a menu reload or a crash of the page's process.
class BootstrapRefreshTest : public FarmWebViewTest {
protected:
    std::string script() { return view().configuration.documentStartScript.value_or(""); }
    static std::string withDocument(const std::string& text) { return bootstrapScript(text); }
    nlohmann::json persist(const std::string& content) {
        nlohmann::json answer;
        view().delegate.didReceiveScriptMessage({{"action", "persist"}, {"content", content}},
                                                [&](platform::ScriptMessageAnswer reply) {
                                                    const auto* value = std::get_if<nlohmann::json>(&reply);
                                                    answer = value ? *value : nullptr;
                                                });
        store().waitForPendingWrites();  // the reply comes on a later turn, once the text is on disk
        platform.queue.runPending();
        return answer;
    }
};

TEST_F(BootstrapRefreshTest, EveryLoadGetsTheLastSavedTextOrTheFileAsReadAtLaunch) {
    writeDocument("{\"v\":1}");
    host().load();
    EXPECT_EQ(script(), withDocument("{\"v\":1}"));
    writeDocument(R"({"v":"written by hand meanwhile"})");
    view().delegate.webContentProcessDidTerminate();
    EXPECT_EQ(script(), withDocument("{\"v\":1}")) << "nothing saved yet: the launch text stays";

    ASSERT_EQ(persist("{\"v\":2}"), nlohmann::json({{"ok", true}}));
    ASSERT_EQ(persist("{\"v\":3}"), nlohmann::json({{"ok", true}}));
    view().delegate.webContentProcessDidTerminate();
    EXPECT_EQ(script(), withDocument("{\"v\":3}"));
    EXPECT_EQ(view().reloads, 2);

    ASSERT_EQ(persist("{\"v\":4}"), nlohmann::json({{"ok", true}}));
    host().load();
    EXPECT_EQ(script(), withDocument("{\"v\":4}"));
}

TEST_F(BootstrapRefreshTest, AFailedSaveLeavesTheScriptAsItWas) {
    writeDocument("{\"v\":1}");
    host().load();
    std::filesystem::remove(store().documentPath());
    std::filesystem::create_directories(store().documentPath() / "in the way");
    EXPECT_EQ(persist("{\"v\":2}")["ok"], false);
    view().delegate.webContentProcessDidTerminate();
    EXPECT_EQ(script(), withDocument("{\"v\":1}"));
}

TEST_F(BootstrapRefreshTest, AReloadAfterTheFlushGetsTheSaveThatTheFlushSent) {
    writeDocument("{\"v\":1}");
    host().load();
    host().reloadAfterFlush();
    EXPECT_EQ(view().reloads, 0) << "the page must write out what it holds first";
    ASSERT_EQ(persist("{\"v\":2}"), nlohmann::json({{"ok", true}}));  // the flush's save
    view().settleAsyncCall(0, true);
    EXPECT_EQ(view().reloads, 1);
    EXPECT_EQ(script(), withDocument("{\"v\":2}"));
}

}  // namespace
}  // namespace orvane
