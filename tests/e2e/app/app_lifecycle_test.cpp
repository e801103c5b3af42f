// The built app as a person starts and stops it: its window, single instance, SIGTERM, restart.
#include <csignal>

#include <gtest/gtest.h>

#include "tests/e2e/app/app_process.h"
#include "web/base64.h"

namespace orvane::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "Orvane Ploverly";

AppInstall installWithPage(const std::string& html) { return AppInstall(ORVANE_APP_PATH, ORVANE_RESOURCES_PATH, html); }

const std::string kQuietPage = "<!doctype html><title>quiet</title><p>A page of the test's own.</p>";

TEST(AppLifecycle, ShowsItsWindowAndExitsCleanlyOnSigterm) {
    const auto install = installWithPage(kQuietPage);
    AppProcess app(install);
    ASSERT_GT(app.pid(), 0);
    ASSERT_TRUE(eventually([] { return countWindowsTitled(kTitle) == 1; }, 30s)) << "no window appeared";
    app.signal(SIGTERM);
    EXPECT_EQ(app.waitForExit(15s), 0);
}

TEST(AppLifecycle, ASecondLaunchHandsOverToTheRunningAppAndExits) {
    const auto install = installWithPage(kQuietPage);
    AppProcess first(install);
    ASSERT_TRUE(eventually([] { return countWindowsTitled(kTitle) == 1; }, 30s));

    AppProcess second(install);
    EXPECT_EQ(second.waitForExit(30s), 0);
    EXPECT_EQ(countWindowsTitled(kTitle), 1);
    EXPECT_FALSE(first.waitForExit(0s).has_value()) << "the first instance must keep running";

    first.signal(SIGTERM);
    EXPECT_EQ(first.waitForExit(15s), 0);
}

// The page flushes through the bridge when asked at quit, and sees its saved document at the
// next start exactly as saved.
const std::string kSavingPage = R"(<!doctype html><meta charset="utf-8"><title>saving</title><script>
const post = (message) => window.webkit.messageHandlers.orvaneNative.postMessage(message);
const documentText = '{"farm":"Hafod Ŷr","animals":["Blodwen 🐑","Ærø"]}';
if (window.__KV_DB_B64 === undefined) {
  window.kvFlushNow = () => post({action: 'persist', content: documentText});
} else {
  window.kvFlushNow = () => post({action: 'persist', content: 'seen:' + window.__KV_DB_B64});
}
</script>)";

TEST(AppLifecycle, TheDocumentSavedAtQuitIsHandedBackAtTheNextStart) {
    const auto install = installWithPage(kSavingPage);
    const std::string documentText = "{\"farm\":\"Hafod Ŷr\",\"animals\":[\"Blodwen 🐑\",\"Ærø\"]}";
    for (int run = 0; run < 2; ++run) {
        AppProcess app(install);
        ASSERT_TRUE(eventually([] { return countWindowsTitled(kTitle) == 1; }, 30s)) << "run " << run;
        app.signal(SIGTERM);
        ASSERT_EQ(app.waitForExit(15s), 0) << "run " << run;
    }
    EXPECT_EQ(readFile(install.documentPath()), "seen:" + base64Encode(documentText));
    EXPECT_EQ(readFile(install.dataFolder() / "farm-data (previous).json"), documentText);
}

}  // namespace
}  // namespace orvane::e2e
