// The stored document reaches the real page before its first script: as read at launch until the
// page saves, and a file changed behind the app's back is not picked up.
#include <random>

#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "tests/support/gtk/main_loop.h"
#include "web/base64.h"

namespace orvane::test_support {
namespace {

// The page's very first script records what the shell had set by then.
const std::string kRecordingPage = R"(<!doctype html><meta charset="utf-8"><title>bootstrap</title>
<script>
window.__first = {shell: window.__KV_SHELL, type: typeof window.__KV_DB_B64,
                  db: window.__KV_DB_B64 === undefined ? null : window.__KV_DB_B64};
window.kvFlushNow = () => { window.__flushes = (window.__flushes || 0) + 1; return true; };
</script>)";

// The fixed seed yields the same bytes on each run, so a failure can be repeated. 0xff cannot
// occur anywhere in UTF-8, so forcing it into the first place makes even a single byte invalid
// text. The count must be at least 1 for that write.
std::string bytesThatAreNotUtf8(size_t count) {
    std::mt19937 generator(20261218);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(generator() & 0xff);
    bytes[0] = '\xff';
    return bytes;
}

class BootstrapGui : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        servePage("index.html", kRecordingPage);
    }
};

TEST_F(BootstrapGui, NoDocumentOrAnEmptyOneMeansNoDatabaseGlobal) {
    for (const auto& document : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        storeDocument(document);
        // Left at 1 by the round before, the counter would satisfy the wait in launch() before the
        // new host's page had loaded.
        firstLoads = 0;
        launch();
        const auto seen = inPage("return window.__first;");
        EXPECT_EQ(seen["shell"], "mac-native");
        EXPECT_EQ(seen["type"], "undefined") << (document ? "empty document" : "no document");
    }
}

TEST_F(BootstrapGui, TheDocumentsBytesArriveAsBase64BeforeThePagesFirstScript) {
    // Sizes 1, 2 and 3 end in two, one and no padding characters.
    for (const size_t size : {1u, 2u, 3u, 1000u}) {
        const std::string bytes = bytesThatAreNotUtf8(size);
        storeDocument(bytes);
        firstLoads = 0;
        launch();
        const auto seen = inPage("return window.__first;");
        EXPECT_EQ(seen["shell"], "mac-native");
        ASSERT_TRUE(seen["db"].is_string()) << size << " bytes";
        EXPECT_EQ(seen["db"], base64Encode(bytes)) << size << " bytes";
        // Padded base64 turns each started group of three bytes into four characters: 1 byte gives
        // 4 * (3 / 3) = 4, and 1000 bytes give 4 * (1002 / 3) = 1336.
        EXPECT_EQ(seen["db"].get<std::string>().size(), 4 * ((size + 2) / 3));
    }
}

TEST_F(BootstrapGui, AReloadBeforeAnySaveGetsTheLaunchTextNotTheFileAsChangedSince) {
    storeDocument("{\"v\":1}");
    launch();
    storeDocument("{\"v\":2}");
    // The counter runs on through the whole test, so the wait is for one more than its present
    // value.
    const int before = navigations;
    host->webView().reload();
    ASSERT_TRUE(waitForNavigations(before + 1));
    EXPECT_EQ(inPage("return window.__first.db;"), base64Encode("{\"v\":1}"));
}

TEST_F(BootstrapGui, FlushRunsThePagesFlushFunctionAndCompletes) {
    launch();
    bool completed = false;
    // Completion arrives through a callback, so the main loop has to run before the result can be
    // checked.
    host->flush([&] { completed = true; });
    ASSERT_TRUE(runUntil([&] { return completed; }));
    EXPECT_EQ(inPage("return window.__flushes;"), 1);
}

TEST_F(BootstrapGui, ATerminatedWebProcessReloadsThePageWithoutASecondFirstLoad) {
    storeDocument("{\"v\":1}");
    launch();
    const int before = navigations;
    // Nothing in the test asks for a reload here, so the further navigation must come from the
    // host itself.
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())));
    ASSERT_TRUE(waitForNavigations(before + 1)) << "the page was not reloaded";
    // The navigation count rises again, while the first-load callback must not run twice for one
    // host.
    EXPECT_EQ(firstLoads, 1);
    EXPECT_EQ(inPage("return window.__first.db;"), base64Encode("{\"v\":1}"));
}

}  // namespace
}  // namespace orvane::test_support
