#include <algorithm>
#include <string>

#include <webkit/webkit.h>

#include "platform/gtk/gtk_scheme_task.h"
#include "platform/gtk/gtk_script_reply.h"
#include "print/print_content_policy.h"
#include "tests/gui/web_view/web_view_harness.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

class GtkWebViewTest : public WebViewHarness {};

TEST_F(GtkWebViewTest, DocumentStartScriptRunsBeforeThePageScriptsInTheMainFrameOnly) {
    serve("/index.html", std::string("<!doctype html><html><head><script>") + kPostScript +
                             "const atFirstScript = window.__boot;</script></head><body>"
                             "<iframe src='frame.html'></iframe><script>"
                             "document.querySelector('iframe').addEventListener('load', () => {"
                             "  const frame = document.querySelector('iframe').contentWindow;"
                             "  post({atFirstScript: atFirstScript ?? 'missing', frameAtFirstScript: frame.seen,"
                             "        frameNow: frame.__boot ?? 'missing'});"
                             "});</script></body></html>");
    serve("/frame.html", "<!doctype html><script>window.seen = window.__boot ?? 'missing';</script>");
    auto config = configuration();
    config.documentStartScript = "window.__boot = 'booted';";
    RecordingDelegate delegate;
    open(config, delegate).load(url("/index.html"), 60);

    ASSERT_TRUE(runUntil([&] { return !delegate.messages.empty() && delegate.finished > 0; }));
    EXPECT_EQ(delegate.messages.front(),
              (json{{"atFirstScript", "booted"}, {"frameAtFirstScript", "missing"}, {"frameNow", "missing"}}));
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(delegate.failed, 0);
}

TEST_F(GtkWebViewTest, SchemeResponsesReachFetchAndModulesAndStorageWorksUnderTheScheme) {
    serve("/index.html", "<!doctype html><script type='module' src='main.js'></script>");
    serve("/helper.js", "export const answer = 42;", "application/javascript; charset=utf-8");
    serve("/main.js", std::string("import { answer } from './helper.js';\n") + kPostScript +
                          "const r = await fetch('data/info.json');\n"
                          "const text = await r.text();\n"
                          "const missing = await fetch('nothing.txt');\n"
                          "let broken;\n"
                          "try { await fetch('broken.txt'); broken = 'resolved'; } catch (e) { broken = 'rejected'; }\n"
                          "localStorage.setItem('k', 'v ✓');\n"
                          "const indexed = await new Promise(done => {\n"
                          "  const open = indexedDB.open('farm', 1);\n"
                          "  open.onupgradeneeded = () => open.result.createObjectStore('records');\n"
                          "  open.onerror = () => done('open failed');\n"
                          "  open.onsuccess = () => {\n"
                          "    const tx = open.result.transaction('records', 'readwrite');\n"
                          "    tx.objectStore('records').put('Bess', 'calf');\n"
                          "    tx.oncomplete = () => done('stored');\n"
                          "    tx.onerror = () => done('write failed');\n"
                          "  };\n"
                          "});\n"
                          "post({answer, status: r.status, type: r.headers.get('Content-Type'),\n"
                          "      custom: r.headers.get('X-Fixture'), text, missing: missing.status,\n"
                          "      missingText: await missing.text(), broken, stored: localStorage.getItem('k'), indexed,\n"
                          "      secure: window.isSecureContext});\n",
          "application/javascript; charset=utf-8");
    FixturePage info;
    info.contentType = "application/json; charset=utf-8";
    info.body = "{\"name\": \"Hühner ✓\"}";
    info.extraHeaders = {{"X-Fixture", "present"}, {"Cache-Control", "no-cache"}};
    handler_->pages["/data/info.json"] = info;
    FixturePage broken;
    broken.fails = true;
    handler_->pages["/broken.txt"] = broken;
    auto config = configuration();
    config.persistentWebsiteDataStore = true;  // the default store, in the test's own data folder
    RecordingDelegate delegate;
    open(config, delegate).load(url("/index.html"), 60);

    ASSERT_TRUE(runUntil([&] { return !delegate.messages.empty(); }));
    EXPECT_EQ(delegate.messages.front(), (json{{"answer", 42},
                                               {"status", 200},
                                               {"type", "application/json; charset=utf-8"},
                                               {"custom", "present"},
                                               {"text", "{\"name\": \"Hühner ✓\"}"},
                                               {"missing", 404},
                                               {"missingText", "Not found"},
                                               {"broken", "rejected"},
                                               {"stored", "v ✓"},
                                               {"indexed", "stored"},
                                               {"secure", true}}));
}

TEST_F(GtkWebViewTest, BridgeRepliesResolveWithValuesOrRejectWithTheErrorText) {
    const json value = {{"version", 2},
                        {"ratio", 0.25},
                        {"text", "Hühner – 鶏 ✓"},
                        {"ok", true},
                        {"none", nullptr},
                        {"nested", {{"list", json::array({1, "two", false, {{"deep", json::array({3.5})}}})}}}};
    serve("/index.html", std::string("<!doctype html><script>") + kPostScript +
                             "(async () => {"
                             "  const reply = await post({case: 'value', n: 3, x: 0.5, list: [1, 'b'], u: undefined});"
                             "  const report = {reply, versionType: typeof reply.version};"
                             "  for (const name of ['error', 'drop', 'later']) {"
                             "    try { report[name] = {resolved: await post({case: name})}; }"
                             "    catch (e) { report[name] = {kind: typeof e, text: e.message ?? String(e)}; }"
                             "  }"
                             "  post({case: 'report', report});"
                             "})();</script>");
    RecordingDelegate delegate;
    delegate.onMessage = [&](const json& body, platform::ScriptMessageReply reply) {
        const std::string name = body.value("case", "");
        if (name == "value") reply(value);
        if (name == "error") reply(platform::Failure{"Unknown action: Ping ✓"});
        if (name == "later") later([reply] { reply(json{{"ok", true}}); reply(json(1)); });
        if (name == "report") reply(json{{"ok", true}});
        // "drop": the reply goes away unanswered
    };
    open(configuration(), delegate).load(url("/index.html"), 60);

    ASSERT_TRUE(runUntil([&] { return !delegate.messageWith("report").is_null(); }));
    EXPECT_EQ(delegate.messages.front(),
              (json{{"case", "value"}, {"n", 3}, {"x", 0.5}, {"list", json::array({1, "b"})}}));
    EXPECT_TRUE(delegate.messages.front()["n"].is_number_integer());
    const json report = delegate.messageWith("report")["report"];
    EXPECT_EQ(report["reply"], value);
    EXPECT_TRUE(report["reply"]["version"].is_number_integer());
    EXPECT_EQ(report["versionType"], "number");
    EXPECT_EQ(report["error"]["text"], "Unknown action: Ping ✓");
    EXPECT_EQ(report["drop"]["text"], gtk::kUnansweredMessageError);
    EXPECT_EQ(report["later"], (json{{"resolved", {{"ok", true}}}}));
    // Record how WebKit rejects, for the page's side of the contract.
    RecordProperty("rejection_kind", report["error"]["kind"].get<std::string>());
}

TEST_F(GtkWebViewTest, EvaluationEndsOnceWhateverTheScriptDoes) {
    serve("/index.html", "<!doctype html><p>page</p>");
    RecordingDelegate delegate;
    auto& view = open(configuration(), delegate);
    view.load(url("/index.html"), 60);
    ASSERT_TRUE(runUntil([&] { return delegate.finished == 1; }));

    const char* scripts[] = {"1 + 1", "throw new Error('no')", "this is not javascript", "document.body",
                             "new Promise(() => {})", "window.kvFlushNow ? window.kvFlushNow() : true"};
    std::vector<int> ended(std::size(scripts), 0);
    for (size_t index = 0; index < std::size(scripts); ++index)
        view.evaluateJavaScript(scripts[index], [&ended, index] { ++ended[index]; });
    view.evaluateJavaScript("'no callback'", nullptr);
    int last = 0;
    view.evaluateJavaScript("'last'", [&] { ++last; });  // evaluations end in order: this one ends after the rest

    ASSERT_TRUE(runUntil([&] { return last == 1; }));
    for (size_t index = 0; index < std::size(scripts); ++index) EXPECT_EQ(ended[index], 1) << scripts[index];
}

// The print view waits for the fonts this way, in a view where the document's own scripts never
// run, under its policy of no script: the answer is the settled promise's value, not the promise.
TEST_F(GtkWebViewTest, AsyncCallsAnswerWithTheSettledValueAlsoWhereTheDocumentsScriptsAreOff) {
    RecordingDelegate delegates[2];  // outlive the views, which the next open() and TearDown release
    for (const bool markup : {true, false}) {
        SCOPED_TRACE(markup ? "document scripts on" : "document scripts off");
        RecordingDelegate& delegate = delegates[markup ? 0 : 1];
        auto settings = configuration();
        settings.javaScriptMarkupEnabled = markup;
        auto& view = open(settings, delegate);
        // The print view's own policy, which allows no script of the document's.
        view.loadHTML(std::string("<!doctype html><meta http-equiv='Content-Security-Policy' content=\"") +
                          kPrintViewContentPolicy + "\"><p>page</p>",
                      url("/"));
        ASSERT_TRUE(runUntil([&] { return delegate.finished == 1; }));

        const std::pair<const char*, std::optional<json>> cases[] = {
            {"return await new Promise((done) => setTimeout(() => done(7), 100));", json(7)},
            {"return document.fonts ? document.fonts.ready.then(() => true) : true;", json(true)},
            {"throw new Error('no');", std::nullopt},
        };
        std::vector<std::optional<std::optional<json>>> answers(std::size(cases));
        for (size_t index = 0; index < std::size(cases); ++index) {
            view.callAsyncFunction(cases[index].first, [&answers, index](std::optional<json> value) {
                answers[index] = std::move(value);
            });
        }
        auto answered = [&answers] {
            return std::all_of(answers.begin(), answers.end(), [](const auto& answer) { return answer.has_value(); });
        };
        ASSERT_TRUE(runUntil(answered));
        for (size_t index = 0; index < std::size(cases); ++index) {
            EXPECT_EQ(*answers[index], cases[index].second) << cases[index].first;
        }
    }
}

TEST_F(GtkWebViewTest, TerminatedWebProcessIsReportedOnce) {
    serve("/index.html", "<!doctype html><p>page</p>");
    RecordingDelegate delegate;
    auto& view = open(configuration(), delegate);
    view.load(url("/index.html"), 60);
    ASSERT_TRUE(runUntil([&] { return delegate.finished == 1; }));

    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(view)));
    ASSERT_TRUE(runUntil([&] { return delegate.terminated > 0; }));
    view.reload();
    ASSERT_TRUE(runUntil([&] { return delegate.finished == 2; }));
    EXPECT_EQ(delegate.terminated, 1);
}

TEST_F(GtkWebViewTest, ZoomAndHtmlLoadingWithABaseURL) {
    serve("/print/style.css", "p { color: rgb(1, 2, 3); }", "text/css; charset=utf-8");
    RecordingDelegate delegate;
    auto& view = open(configuration(), delegate);
    view.setPageZoom(1.5);
    EXPECT_DOUBLE_EQ(view.pageZoom(), 1.5);
    view.loadHTML(std::string("<!doctype html><link rel='stylesheet' href='style.css'><p>x</p><script>") + kPostScript +
                      "addEventListener('load', () => post({color: getComputedStyle(document.querySelector('p')).color,"
                      " base: document.baseURI}));</script>",
                  url("/print/"));
    ASSERT_TRUE(runUntil([&] { return !delegate.messages.empty(); }));
    EXPECT_EQ(delegate.messages.front(), (json{{"color", "rgb(1, 2, 3)"}, {"base", url("/print/")}}));
}

TEST_F(GtkWebViewTest, TwoViewsServeTheSameSchemeEachFromItsOwnHandler) {
    serve("/index.html", std::string("<!doctype html><script>") + kPostScript + "post({from: 'first'});</script>");
    auto second = std::make_shared<FixtureSchemeHandler>();
    FixturePage page;
    page.body = std::string("<!doctype html><script>") + kPostScript + "post({from: 'second'});</script>";
    second->pages["/index.html"] = page;
    RecordingDelegate firstDelegate;
    RecordingDelegate secondDelegate;
    open(configuration(), firstDelegate).load(url("/index.html"), 60);
    auto config = configuration();
    config.schemeHandler = second;
    auto secondView = gtk::createGtkWebView(config, secondDelegate);
    GtkWidget* box = gtk_window_get_child(GTK_WINDOW(window_));
    gtk_window_set_child(GTK_WINDOW(window_), nullptr);
    GtkWidget* pair = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(pair), box);
    gtk_box_append(GTK_BOX(pair), gtk::gtkWidgetOf(*secondView));
    gtk_window_set_child(GTK_WINDOW(window_), pair);
    secondView->load(url("/index.html"), 60);

    ASSERT_TRUE(runUntil([&] { return !firstDelegate.messages.empty() && !secondDelegate.messages.empty(); }));
    EXPECT_EQ(firstDelegate.messages.front(), (json{{"from", "first"}}));
    EXPECT_EQ(secondDelegate.messages.front(), (json{{"from", "second"}}));
    EXPECT_EQ(second->requested.size(), 1u);
}

// The seam's failures in GIO's terms, never another platform's numbers.
TEST(GtkSchemeFailureTest, MapsEachFailureToItsGioError) {
    const struct {
        platform::SchemeFailure failure;
        int code;
    } cases[] = {{platform::SchemeFailure::BadUrl, G_IO_ERROR_INVALID_ARGUMENT},
                 {platform::SchemeFailure::NotFound, G_IO_ERROR_NOT_FOUND}};
    for (const auto& c : cases) {
        GError* error = gtk::errorForFailure(c.failure);
        EXPECT_TRUE(g_error_matches(error, G_IO_ERROR, c.code)) << error->message;
        g_error_free(error);
    }
}

}  // namespace
}  // namespace orvane::test_support
