// Spreadsheets past the import's bounds, read in the import's worker on real WebKitGTK: each is
// refused with its reason while the page goes on answering, an ordinary 5,000-row workbook still
// comes in, a read past its time is stopped, and the worker, under the page's policy sent with
// its script, reaches nothing outside the application. The farmer's column choices outlive a
// restart of the page's process.
#include <string>

#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"

#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_app/shipped_content_policy.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "tests/gui/web_view/loopback_listener.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

// A zip of deflated parts, made in the page (no checksums: nothing but the directory is read).
constexpr const char* kZipOf = R"JS(
const deflated = async (bytes) =>
  new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw')))
    .arrayBuffer());
const zipOf = async (files) => {
  const parts = [], directory = [];
  let offset = 0;
  for (const [name, content] of Object.entries(files)) {
    const nameBytes = new TextEncoder().encode(name), packed = await deflated(content);
    const local = new DataView(new ArrayBuffer(30)), entry = new DataView(new ArrayBuffer(46));
    [[local, 0, 0x04034b50], [local, 18, packed.length], [local, 22, content.length], [entry, 0, 0x02014b50],
      [entry, 20, packed.length], [entry, 24, content.length], [entry, 42, offset]]
      .forEach(([view, at, value]) => view.setUint32(at, value, true));
    local.setUint16(26, nameBytes.length, true);
    entry.setUint16(28, nameBytes.length, true);
    parts.push(new Uint8Array(local.buffer), nameBytes, packed);
    directory.push(new Uint8Array(entry.buffer), nameBytes);
    offset += 30 + nameBytes.length + packed.length;
  }
  const size = directory.reduce((n, b) => n + b.length, 0), end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(10, directory.length / 2, true);
  end.setUint32(12, size, true);
  end.setUint32(16, offset, true);
  return new Uint8Array(await new Blob([...parts, ...directory, new Uint8Array(end.buffer)]).arrayBuffer());
};
const ping = () => window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });
)JS";

class ImportLimitsGui : public FarmWebViewHarness {
protected:
    json drive(const std::string& body) { return inPage(pageDriver() + kZipOf + body); }
};

TEST_F(ImportLimitsGui, AWorkbookBombAnEnormousTextAndAMillionRowsAreRefusedWhileThePageAnswers) {
    serveFolder(ORVANE_WEB_APP_FOLDER);
    launch();
    const json seen = drive(R"JS(
        await until(() => window.__kvApp && window.__kvApp.farm, 'the application');
        const { limitMessages } = await import('./js/rules/import_limits.js');
        const cases = [
          ['bomb.xlsx', await zipOf({ 'xl/worksheets/sheet1.xml': new Uint8Array(64 * 1024 * 1024) }),
            limitMessages.expandsTooFar('bomb.xlsx')],
          ['one text.xlsx', await zipOf({ 'xl/sharedStrings.xml':
            new TextEncoder().encode(`<sst><si><t>${'x'.repeat(200 * 1024 * 1024)}</t></si></sst>`) }),
            limitMessages.expandsTooFar('one text.xlsx')],
          ['million.csv', new TextEncoder().encode('Tag\n' + 'UK 123450 600001\n'.repeat(1000000)),
            limitMessages.tooManyRows('million.csv')],
        ];
        const seen = {};
        for (const [name, bytes, expected] of cases) {
          let settled = false;
          const importing = window.__kvApp.importSpreadsheet(bytes, name).then(() => { settled = true; });
          const answer = await ping();
          const answeredWhileReading = !settled && answer.version === 2;
          await importing;
          const shown = text(await until(() => document.querySelector('#view [role=alert]'), name));
          seen[name] = { answeredWhileReading, refusedAsExpected: shown === expected || shown };
        }
        return seen;
    )JS");
    for (const char* name : {"bomb.xlsx", "one text.xlsx", "million.csv"}) {
        EXPECT_EQ(seen[name]["refusedAsExpected"], true) << name << ": " << seen;
        EXPECT_EQ(seen[name]["answeredWhileReading"], true) << name << ": " << seen;
    }
}

TEST_F(ImportLimitsGui, AFiveThousandRowWorkbookStillComesInAndAReadPastItsTimeIsStopped) {
    serveFolder(ORVANE_WEB_APP_FOLDER);
    launch();
    const json seen = drive(R"JS(
        await until(() => window.__kvApp && window.__kvApp.farm, 'the application');
        const XLSX = await import('./vendor/sheetjs/xlsx.mjs');
        const herd = [['Ear tag', 'Name', 'Origin'],
          ...Array.from({ length: 5000 }, (_, i) => [`UK 123450 ${600001 + i}`, `Ewe ${i}`, 'born'])];
        const book = XLSX.utils.book_new();
        XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(herd), 'Herd');
        const bytes = new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx', compression: true }));
        const { readInWorker } = await import('./js/ui/import_reader.js');
        const { limitMessages } = await import('./js/rules/import_limits.js');
        const late = await readInWorker(bytes.slice(), 'herd.xlsx', { seconds: 0.001 });
        await window.__kvApp.importSpreadsheet(bytes, 'herd.xlsx');
        const apply = await until(() => document.getElementById('import-apply'), 'the preview');
        return { late: late.error === limitMessages.tookTooLong('herd.xlsx') || late, apply: text(apply) };
    )JS");
    EXPECT_EQ(seen["late"], true) << seen;
    EXPECT_EQ(seen["apply"], "Import 5000 animals") << seen;
}

// The page's process ended mid-import (as the kernel ends one that grew too large) and the page
// came back: the same file chosen again shows the columns as the farmer had set them.
TEST_F(ImportLimitsGui, TheColumnsChosenForAFileComeBackAfterThePagesProcessRestarts) {
    serveFolder(ORVANE_WEB_APP_FOLDER);
    launch();
    const std::string importAndRead = R"JS(
        await until(() => window.__kvApp && window.__kvApp.farm, 'the application');
        const csv = 'Ear tag;Name;Notes\nUK 123450 600001;Bess;lame\nUK 123450 700002;Clover;\n';
        await window.__kvApp.importSpreadsheet(new TextEncoder().encode(csv), window.fileName || 'herd.csv');
        await until(() => document.getElementById('import-apply'), 'the preview');
        const columns = () => [...document.querySelectorAll('.import-columns select')].map((s) => s.value);
    )JS";
    const json chosen = drive(importAndRead + R"JS(
        const guessed = columns();
        const name = document.querySelector('.import-columns select[aria-label^="Column 2"]');
        name.value = '';
        name.dispatchEvent(new Event('change'));
        await until(() => columns()[1] === '', 'the choice');
        return { guessed, chosen: columns() };
    )JS");
    ASSERT_EQ(chosen["guessed"][1], "name") << chosen;
    const int before = navigations;
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())));
    ASSERT_TRUE(waitForNavigations(before + 1)) << "the page was not reloaded";
    EXPECT_EQ(drive(importAndRead + "return columns();"), chosen["chosen"]);
    EXPECT_EQ(drive("window.fileName = 'other.csv';" + importAndRead + "return columns();"), chosen["guessed"])
        << "another file gets the guesses";
}

// A worker of the page's own, served from the worker folder with the page's policy as the
// application's page declares it: it can neither fetch nor import from outside.
TEST_F(ImportLimitsGui, AWorkerUnderThePagesPolicyReachesNothingOutside) {
    LoopbackListener outside;
    ASSERT_TRUE(outside.listening());
    servePage("index.html", R"(<!doctype html><meta http-equiv="Content-Security-Policy" content=")" +
                                shippedContentPolicy() + R"("><title>worker</title>)");
    servePage("js/workers/probe.js", R"JS(
self.onmessage = async ({ data: origin }) => {
  const tried = {};
  try { await fetch(`${origin}/fetch`); tried.fetch = 'fetched'; } catch { tried.fetch = 'refused'; }
  try { await import(`${origin}/module.js`); tried.import = 'imported'; } catch { tried.import = 'refused'; }
  try { await fetch('../rules/nothing-here.js'); tried.own = 'reached'; } catch { tried.own = 'refused'; }
  self.postMessage(tried);
};
)JS");
    launch();
    const json tried = inPage(R"JS(
        const policy = trustedTypes.createPolicy('import-worker', { createScriptURL: (url) => url });
        const worker = new Worker(policy.createScriptURL('js/workers/probe.js'), { type: 'module' });
        const tried = await new Promise((resolve, reject) => {
          worker.onmessage = ({ data }) => resolve(data);
          worker.onerror = (e) => reject(new Error(`the worker failed: ${e.message} ${e.filename}:${e.lineno}`));
          worker.postMessage()JS" + std::string("'") + outside.origin() + "'" + R"JS();
        });
        worker.terminate();
        return tried;
    )JS");
    EXPECT_EQ(tried, (json{{"fetch", "refused"}, {"import", "refused"}, {"own", "reached"}}));
    runUntil([] { return false; }, 0.3);
    EXPECT_FALSE(outside.contacted()) << "the worker reached an address outside the application";
}

}  // namespace
}  // namespace orvane::test_support
