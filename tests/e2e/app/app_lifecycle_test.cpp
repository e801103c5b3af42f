// The built app as a person starts and stops it: its window, single instance, SIGTERM, restart.
#include <csignal>

#include <gtest/gtest.h>

#include "tests/e2e/app/app_process.h"
#include "web/base64.h"

namespace orvane::e2e {
namespace {

using namespace std::chrono_literals;

// Has to equal the whole window title. The count covers the visible windows of the whole X
// display, so another running copy of the app would upset the tests.
constexpr const char* kTitle = "Orvane Ploverly";

// AppInstall cannot be copied; the object is built straight in the caller's variable, so the
// destructor that deletes its folder runs once.
AppInstall installWithPage(const std::string& html) { return AppInstall(ORVANE_APP_PATH, ORVANE_RESOURCES_PATH, html); }

// Defines no kvFlushNow, so quitting has to work without a page that saves.
const std::string kQuietPage = "<!doctype html><title>quiet</title><p>A page of the test's own.</p>";

TEST(AppLifecycle, ShowsItsWindowAndExitsCleanlyOnSigterm) {
    const auto install = installWithPage(kQuietPage);
    // Declared after install and so destroyed before it: the process is gone by the time its
    // folder is deleted.
    AppProcess app(install);
    ASSERT_GT(app.pid(), 0);
    ASSERT_TRUE(eventually([] { return countWindowsTitled(kTitle) == 1; }, 30s)) << "no window appeared";
    app.signal(SIGTERM);
    // A process killed outright by SIGTERM would give 128 + 15 = 143, and a timeout gives none; 0
    // means the app handled the signal and ended by itself.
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
    // Run 0 finds no document and saves documentText at quit; run 1 is handed that document and
    // saves "seen:" with the Base64 it got.
    for (int run = 0; run < 2; ++run) {
        AppProcess app(install);
        ASSERT_TRUE(eventually([] { return countWindowsTitled(kTitle) == 1; }, 30s)) << "run " << run;
        app.signal(SIGTERM);
        ASSERT_EQ(app.waitForExit(15s), 0) << "run " << run;
    }
    EXPECT_EQ(readWholeFile(install.documentPath()), "seen:" + base64Encode(documentText));
    // Run 1's save must have kept run 0's document as the previous copy, byte for byte.
    EXPECT_EQ(readWholeFile(install.dataFolder() / "farm-data (previous).json"), documentText);
}

// The page's flush takes its time (a large farm's document takes seconds to serialise) and then
// posts a document of 300 MB: the quit must wait for it, not end after a fixed second.
const std::string kSlowLargeSavePage = R"(<!doctype html><meta charset="utf-8"><title>large</title><script>
const post = (message) => window.webkit.messageHandlers.orvaneNative.postMessage(message);
window.kvFlushNow = () => new Promise((resolve) => setTimeout(resolve, 1500))
  .then(() => post({action: 'persist', content: 'x'.repeat(300 * 1024 * 1024)}));
</script>)";

TEST(AppLifecycle, ALargeSaveStillUnderWayAtSigtermIsOnDiskBeforeTheProcessEnds) {
    const auto install = installWithPage(kSlowLargeSavePage);
    AppProcess app(install);
    ASSERT_TRUE(eventually([] { return countWindowsTitled(kTitle) == 1; }, 30s));
    app.signal(SIGTERM);
    ASSERT_EQ(app.waitForExit(60s), 0);
    std::error_code error;
    // Each x is one byte in UTF-8, so the file has 314,572,800 bytes. For a missing file file_size
    // returns the largest value instead of throwing, and the comparison fails.
    EXPECT_EQ(std::filesystem::file_size(install.documentPath(), error), 300u * 1024 * 1024)
        << "the pending save was lost at quit";
}

// The page saves an edit and opens the print dialog; the flush at quit saves the last edit.
const std::string kPrintingPage = R"(<!doctype html><meta charset="utf-8"><title>printing</title><script>
const post = (message) => window.webkit.messageHandlers.orvaneNative.postMessage(message);
window.kvFlushNow = () => post({action: 'persist', content: 'the last edit'});
post({action: 'persist', content: 'an earlier edit'})
  .then(() => post({action: 'print', html: '<!doctype html><p>Medicine book</p>', title: 'Medicine book'}));
</script>)";

// A logout or a shutdown sends SIGTERM whatever the farmer has open: the print dialog, which
// runs in a loop of its own, is closed as a Cancel and the quit goes on.
TEST(AppLifecycle, SigtermWithThePrintDialogOpenClosesItSavesAndExits) {
    const auto install = installWithPage(kPrintingPage);
    AppProcess app(install);
    ASSERT_TRUE(eventually([] { return countWindowsTitled("Print") == 1; }, 30s)) << "no print dialog appeared";
    app.signal(SIGTERM);
    EXPECT_EQ(app.waitForExit(5s), 0) << "the print dialog held the quit";
    EXPECT_EQ(readWholeFile(install.documentPath()), "the last edit");
}

std::vector<std::string> windowsOfProcess(pid_t pid) {
    // runCommand merges standard error into the output, so xdotool's messages are dropped lest
    // they count as window ids.
    const auto result = runCommand("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
    std::vector<std::string> ids;
    // "12\n34\n" gives 12, then 34 from offset 3, and stops at offset 6, the size.
    for (std::size_t start = 0; start < result.output.size();) {
        const auto end = result.output.find('\n', start);
        ids.push_back(result.output.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return ids;
}

// Single instance holds only inside one session bus; the data folder's lock holds across them.
TEST(AppLifecycle, ASecondInstanceOnAnotherSessionBusSaysSoWritesNothingAndFails) {
    const auto install = installWithPage(kSavingPage);
    AppProcess first(install);
    ASSERT_TRUE(eventually([] { return countWindowsTitled(kTitle) == 1; }, 30s));
    const auto folderBefore = runCommand("cd " + shellQuoted(install.dataFolder().string()) +
                                         " && find . -printf '%p %s %T@\\n' | sort");

    OtherSessionBus bus(ORVANE_SESSION_BUS_CONFIG);
    ASSERT_TRUE(bus.started()) << "cannot start a second session bus";
    AppProcess second(install.executable(), install.environment({bus.variable()}));
    ASSERT_TRUE(eventually([&] { return !windowsOfProcess(second.pid()).empty(); }, 30s)) << "no dialog appeared";
    EXPECT_EQ(countWindowsTitled(kTitle), 1) << "the second instance opened a main window";
    second.signal(SIGTERM);
    EXPECT_EQ(second.waitForExit(15s), 1);

    const auto folderAfter = runCommand("cd " + shellQuoted(install.dataFolder().string()) +
                                        " && find . -printf '%p %s %T@\\n' | sort");
    EXPECT_EQ(folderAfter.output, folderBefore.output) << "the second instance wrote to the data folder";
    EXPECT_FALSE(first.waitForExit(0s).has_value());
    first.signal(SIGTERM);
    EXPECT_EQ(first.waitForExit(15s), 0);
}

}  // namespace
}  // namespace orvane::e2e
