// Spreadsheets past the import's bounds, read in the import's worker on real WebKitGTK: each is
// refused with its reason while the page goes on answering, an ordinary 5,000-row workbook still
// comes in, a read past its time is stopped, and the worker, under the page's policy sent with
// its script, reaches nothing outside the application. The farmer's column choices outlive a
// restart of the page's process.
#include <string>
#include <string_view>

#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"

#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_app/shipped_content_policy.h"
#include "tests/gui/web_view/loopback_listener.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

class ImportLimitsGui : public FarmAppGui {
protected:
    // Each test says what it serves: the worker's test serves a page of its own.
    ImportLimitsGui() : FarmAppGui("import_limits_page.js", Serves::WhatEachTestServes) {}
};

TEST_F(ImportLimitsGui, AWorkbookBombAnEnormousTextAndAMillionRowsAreRefusedWhileThePageAnswers) {
    serveFolder(ORVANE_WEB_APP_FOLDER);
    launch();
    const json seen = drive("importABombAnEnormousTextAndAMillionRows");
    for (const char* name : {"bomb.xlsx", "one text.xlsx", "million.csv"}) {
        EXPECT_EQ(seen[name]["refusedAsExpected"], true) << name << ": " << seen;
        EXPECT_EQ(seen[name]["answeredWhileReading"], true) << name << ": " << seen;
    }
}

TEST_F(ImportLimitsGui, AFiveThousandRowWorkbookStillComesInAndAReadPastItsTimeIsStopped) {
    serveFolder(ORVANE_WEB_APP_FOLDER);
    launch();
    const json seen = drive("importFiveThousandRowsThenAReadPastItsTime");
    EXPECT_EQ(seen["late"], true) << seen;
    EXPECT_EQ(seen["apply"], "Import 5000 animals") << seen;
}

// The page's process ended mid-import (as the kernel ends one that grew too large) and the page
// came back: the same file chosen again shows the columns as the farmer had set them.
TEST_F(ImportLimitsGui, TheColumnsChosenForAFileComeBackAfterThePagesProcessRestarts) {
    serveFolder(ORVANE_WEB_APP_FOLDER);
    launch();
    const json chosen = drive("unchooseTheNameColumn");
    ASSERT_EQ(chosen["guessed"][1], "name") << chosen;
    const int before = navigations;
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())));
    ASSERT_TRUE(waitForNavigations(before + 1)) << "the page was not reloaded";
    EXPECT_EQ(drive("readTheColumnsOf", json::array({"herd.csv"})), chosen["chosen"]);
    EXPECT_EQ(drive("readTheColumnsOf", json::array({"other.csv"})), chosen["guessed"])
        << "another file gets the guesses";
}

// A worker of the page's own, served from the worker folder with the page's policy as the
// application's page declares it: it can neither fetch nor import from outside.
TEST_F(ImportLimitsGui, AWorkerUnderThePagesPolicyReachesNothingOutside) {
    LoopbackListener outside;
    ASSERT_TRUE(outside.listening());
    servePage("index.html", R"(<!doctype html><meta http-equiv="Content-Security-Policy" content=")" +
                                shippedContentPolicy() + R"("><title>worker</title>)");
    servePage("js/workers/probe.js", requiredTestFile(besidePageDriver("probe_worker.js")));
    launch();
    const json tried = drive("askTheProbeWorker", json::array({outside.origin()}));
    EXPECT_EQ(tried, (json{{"fetch", "refused"}, {"import", "refused"}, {"own", "reached"}}));
    runUntil([] { return false; }, 0.3);
    EXPECT_FALSE(outside.contacted()) << "the worker reached an address outside the application";
}

}  // namespace
}  // namespace orvane::test_support
