// The farm application (resources/web) in the real host: does it slow down with the farm's
// years? Start-up to a usable first screen, a search as one types and the Today screen, with
// 5,000 animals and 50,000 records against the same page with 50 animals and 500 records, and
// 20,000 animals with 200,000 records against the 5,000.
//
// Usable: the first screen (Today) is in the DOM and the search box is there and enabled, seen
// by a mutation observer that a user script installs before the page's own scripts run.
// Start-up runs from the host's load() to that moment (the host is made, and has read the
// document, before). A keystroke runs from setting #global-search's value and sending its input
// event to the filtered rows being in the DOM and laid out. Today runs from the click on its
// button in the side bar, the register on screen, to the second animation frame after: with the
// farm as loaded, and again with the farm changed just before the click, so that what falls due
// is worked out again within the measured time. An import preview of a 5,000-row sheet runs
// against one of 500 rows, on the small farm, each read in the import's worker.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "bench/web_app/bench_figures.h"
#include "bench/bench_host.h"
#include "bench/web_app/farm_generator.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_web_view.h"
#include "store/farm_store.h"
#include "tests/support/fake_directories.h"
#include "tests/support/temporary_folder.h"
#include "tests/gui/web_host/page_script.h"
#include "web/farm_web_view.h"

namespace {

using orvane::bench::median;
using orvane::bench::wallMilliseconds;

using nlohmann::json;

constexpr int kSmallFarm = 50;
constexpr int kLargeFarm = 5000;
constexpr int kHugeFarm = 20000;  // a large sheep farm's years: 200,000 records
constexpr int kRuns = 7;

const char* const kUsableWatch = R"JS(
(() => {
  const usable = () => {
    const search = document.getElementById('global-search');
    return search && !search.disabled && document.querySelector('#view .today');
  };
  const watch = new MutationObserver(() => {
    if (!usable()) return;
    window.__benchUsableAt = performance.timeOrigin + performance.now();
    watch.disconnect();
  });
  watch.observe(document, { childList: true, subtree: true });
})();
)JS";

// What one types: an official tag, a name, a management number; every query finds animal 37 of
// both farms. Between keystrokes the page draws a frame, as it would for a person typing.
std::string searchScript() {
    return "const queries = ['" + orvane::bench::officialTagOf(37) + "', 'Bramble', '38'];" + R"JS(
    const search = document.getElementById('global-search');
    const nav = (name) => [...document.querySelectorAll('nav.sidebar button')].find((b) => b.firstChild.textContent === name);
    nav('Register').click();
    const count = document.querySelector('#view .count').textContent;
    const list = document.querySelector('#view .vlist');
    const times = [];
    const found = [];
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    for (const query of queries) {
      for (let n = 1; n <= query.length; n++) {
        const start = performance.now();
        search.value = query.slice(0, n);
        search.dispatchEvent(new Event('input', { bubbles: true }));
        const rows = list.querySelectorAll('.vrow');
        if (rows.length) rows[rows.length - 1].getBoundingClientRect();
        times.push(performance.now() - start);
        await frame();
      }
      found.push(list.querySelector('.vrow') ? list.querySelector('.vrow').textContent : '');
      search.value = '';
      search.dispatchEvent(new Event('input', { bubbles: true }));
      await frame();
    }
    return { times, found, count };
    )JS";
}

// The page writes tags in their one spaced form, which may differ from the generator's.
std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// Today, from the click to the second frame after it is drawn, five times as loaded and five
// times with one record changed just before the click, as a farmer's correction does, so that
// what falls due is worked out again within the measured time (the save it starts is flushed
// after the measurement; the register on show redraws for it first). The page's day is set to the generated records' last day (and that
// change saved first), so that the same items fall due whenever the benchmark runs.
std::string todayScript() {
    return "const day = '" + orvane::bench::lastRecordDay() + "';" + R"JS(
    const farm = window.__kvApp.farm;
    farm.setToday(day);
    await window.kvFlushNow();
    const corrected = farm.doc.records.find((r) => !r.deleted && r.type === 'weight');
    const nav = (name) => [...document.querySelectorAll('nav.sidebar button')].find((b) => b.firstChild.textContent === name);
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    const times = [];
    const changed = [];
    let lines = 0;
    for (let i = 0; i < 10; i++) {
      nav('Register').click();
      await frame();
      await frame();
      if (i >= 5) {
        farm.updateRecord(corrected.id, { notes: `Corrected ${i}` });
        // The screen on show redraws for the change on its own turn, as before any click of the farmer's.
        await Promise.resolve();
      }
      const start = performance.now();
      nav('Today').click();
      await frame();
      await frame();
      (i >= 5 ? changed : times).push(performance.now() - start);
      lines = document.querySelectorAll('#view .due-line').length;
      if (i >= 5) await window.kvFlushNow();
    }
    return { times, changed, lines, corrected: farm.recordsById.get(corrected.id).notes };
    )JS";
}

// A farmer's sheet of 500 and of 5,000 animals (a dam for every other one, further down or up),
// handed as bytes to the import, timed to the second animation frame after its preview is drawn.
// The sheets are made first, outside the measured time; the sizes alternate.
const char* const kImportScript = R"JS(
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    const sheet = (rows) => {
      const tag = (i) => `UK0 123456 ${String(i).padStart(5, '0')}`;
      const lines = ['Herd book', '', 'Ear tag,Mgmt no,Name,DOB,Sex,Breed,Dam,Group,Field,Origin'];
      for (let i = 1; i <= rows; i++) {
        lines.push(`${tag(90000 + i)},${10000 + i},Ewe ${i},${(i % 28) + 1}/0${(i % 9) + 1}/20${10 + (i % 15)},${i % 5 ? 'F' : 'M'},Lleyn,${i % 2 ? tag(90000 + rows + 1 - i) : ''},Flock ${i % 4},Field ${i % 6},born`);
      }
      return new TextEncoder().encode(lines.join('\r\n'));
    };
    const sheets = { 500: sheet(500), 5000: sheet(5000) };
    const times = { 500: [], 5000: [] };
    let ready = {};
    for (let i = 0; i < 6; i++) {
      for (const rows of i % 2 ? [5000, 500] : [500, 5000]) {
        window.__kvApp.show('register');
        await frame();
        await frame();
        const start = performance.now();
        await window.__kvApp.importSpreadsheet(sheets[rows], 'herd book.csv');
        await frame();
        await frame();
        times[rows].push(performance.now() - start);
        ready[rows] = document.getElementById('import-apply').textContent;
      }
    }
    window.__kvApp.show('register');
    return { small: times[500], large: times[5000], ready };
)JS";

struct Run {
    double startupMs = 0;
    double keystrokeMs = 0;  // mean of the run's keystrokes
    double slowestKeystrokeMs = 0;
    double hostMs = 0;  // making the host, which reads the document and builds the bootstrap
    double todayMs = 0;  // median of the run's clicks on Today, the farm as loaded
    double todayChangedMs = 0;  // the same, the farm changed before each click
    double import500Ms = 0;  // medians of the import previews, measured on the small farm only
    double import5000Ms = 0;
};

struct Bench {
    orvane::gtk::GtkPlatform& platform;
    orvane::FarmStore& store;
    GtkWidget* window;

    std::optional<Run> run(const std::string& document, int animals) {
        std::ofstream(store.documentPath(), std::ios::binary | std::ios::trunc) << document;
        const auto made = std::chrono::steady_clock::now();
        auto host = std::make_unique<orvane::FarmWebView>(platform, store);
        const double hostMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - made).count();
        bool loaded = false;
        host->onFirstLoad = [&] { loaded = true; };
        auto* view = WEBKIT_WEB_VIEW(orvane::gtk::gtkWidgetOf(host->webView()));
        WebKitUserScript* watch = webkit_user_script_new(kUsableWatch, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), watch);
        webkit_user_script_unref(watch);
        gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));

        const double start = wallMilliseconds();
        host->load();
        std::optional<Run> result;
        if (orvane::test_support::runUntil([&] { return loaded; }, 300)) result = measure(view, animals, start);
        if (result) result->hostMs = hostMs;
        gtk_window_set_child(GTK_WINDOW(window), nullptr);
        host.reset();
        return result;
    }

    std::optional<Run> measure(WebKitWebView* view, int animals, double start) {
        const json usable = orvane::test_support::inPage(view, R"JS(
            while (!window.__benchUsableAt) await new Promise((resolve) => setTimeout(resolve, 5));
            return { at: window.__benchUsableAt };
        )JS", 300);
        if (!usable.contains("at")) {
            std::fprintf(stderr, "the first screen of %d animals did not come up: %s\n", animals, usable.dump().c_str());
            return std::nullopt;
        }
        const json typed = orvane::test_support::inPage(view, searchScript(), 300);
        // A tenth of the farm has left: the register counts the animals on it now.
        const std::string expected = std::to_string(animals - animals / 10) + " animals";
        if (!typed.contains("count") || typed["count"] != expected) {
            std::fprintf(stderr, "the register of %d animals did not come up: %s\n", animals, typed.dump().c_str());
            return std::nullopt;
        }
        if (!typed.contains("times") || typed["found"].size() != 3 ||
            withoutSpaces(typed["found"][0].get<std::string>()).find(withoutSpaces(orvane::bench::officialTagOf(37))) == std::string::npos ||
            typed["found"][2].get<std::string>().find("38") == std::string::npos) {
            std::fprintf(stderr, "the search over %d animals went wrong: %s\n", animals, typed.dump().c_str());
            return std::nullopt;
        }
        const json today = orvane::test_support::inPage(view, todayScript(), 300);
        if (!today.contains("times") || today["lines"].get<int>() == 0 || today["corrected"] != "Corrected 9") {
            std::fprintf(stderr, "Today of %d animals went wrong: %s\n", animals, today.dump().c_str());
            return std::nullopt;
        }
        double import500 = 0;
        double import5000 = 0;
        if (animals == kSmallFarm) {
            const json imported = orvane::test_support::inPage(view, kImportScript, 300);
            if (!imported.contains("ready") || imported["ready"]["5000"] != "Import 5000 animals" ||
                imported["ready"]["500"] != "Import 500 animals") {
                std::fprintf(stderr, "the import preview went wrong: %s\n", imported.dump().c_str());
                return std::nullopt;
            }
            import500 = median(imported["small"].get<std::vector<double>>());
            import5000 = median(imported["large"].get<std::vector<double>>());
        }
        // The page's clock counts whole milliseconds: a keystroke's figure is the run's mean.
        const auto times = typed["times"].get<std::vector<double>>();
        double total = 0;
        for (const double t : times) total += t;
        return Run{usable["at"].get<double>() - start, total / static_cast<double>(times.size()),
                   *std::max_element(times.begin(), times.end()), 0, median(today["times"].get<std::vector<double>>()),
                   median(today["changed"].get<std::vector<double>>()), import500, import5000};
    }
};

}  // namespace

int main() {
    orvane::bench::BenchHost host{};
    auto& platform = *host.platform;
    auto& store = *host.store;
    GtkWidget* window = host.window;
    Bench bench{platform, store, window};

    const std::string small = orvane::bench::generateFarmDocument(kSmallFarm);
    const std::string large = orvane::bench::generateFarmDocument(kLargeFarm);
    const std::string huge = orvane::bench::generateFarmDocument(kHugeFarm);
    std::printf("documents: %d animals %.2f MB, %d animals %.2f MB, %d animals %.2f MB\n", kSmallFarm, small.size() / 1e6,
                kLargeFarm, large.size() / 1e6, kHugeFarm, huge.size() / 1e6);

    // The first page of the process pays for the engine's start; it is not counted.
    if (!bench.run(small, kSmallFarm)) return 1;
    std::vector<Run> smallRuns;
    std::vector<Run> largeRuns;
    std::vector<Run> hugeRuns;
    struct Farm {
        const std::string& document;
        int animals;
        std::vector<Run>& runs;
    };
    const Farm farms[] = {{small, kSmallFarm, smallRuns}, {large, kLargeFarm, largeRuns}, {huge, kHugeFarm, hugeRuns}};
    for (int i = 0; i < kRuns; ++i) {
        // Each round in another order keeps any drift of the machine out of the ratios.
        for (int k = 0; k < 3; ++k) {
            const Farm& farm = farms[(k + i) % 3];
            auto run = bench.run(farm.document, farm.animals);
            if (!run) return 1;
            farm.runs.push_back(*run);
        }
    }
    gtk_window_destroy(GTK_WINDOW(window));

    auto medianOf = [](const std::vector<Run>& runs, double Run::*field) {
        std::vector<double> values;
        for (const Run& run : runs) values.push_back(run.*field);
        return median(values);
    };
    const double startupSmall = medianOf(smallRuns, &Run::startupMs);
    const double startupLarge = medianOf(largeRuns, &Run::startupMs);
    const double keySmall = medianOf(smallRuns, &Run::keystrokeMs);
    const double keyLarge = medianOf(largeRuns, &Run::keystrokeMs);
    std::printf("start-up to a usable first screen: %d animals %.1f ms, %d animals %.1f ms (medians of %d)\n", kSmallFarm,
                startupSmall, kLargeFarm, startupLarge, kRuns);
    std::printf("before that, making the host (reading the document, building the bootstrap): %.1f ms and %.1f ms\n",
                medianOf(smallRuns, &Run::hostMs), medianOf(largeRuns, &Run::hostMs));
    std::printf("search keystroke (mean of each run, median of the runs): %d animals %.2f ms (slowest %.2f), %d animals %.2f ms (slowest %.2f)\n", kSmallFarm,
                keySmall, medianOf(smallRuns, &Run::slowestKeystrokeMs), kLargeFarm, keyLarge,
                medianOf(largeRuns, &Run::slowestKeystrokeMs));
    const double todaySmall = medianOf(smallRuns, &Run::todayMs);
    const double todayLarge = medianOf(largeRuns, &Run::todayMs);
    const double changedSmall = medianOf(smallRuns, &Run::todayChangedMs);
    const double changedLarge = medianOf(largeRuns, &Run::todayChangedMs);
    std::printf("Today, click to the second frame after it is drawn: %d animals %.1f ms, %d animals %.1f ms; "
                "with the farm changed just before: %.1f ms, %.1f ms\n",
                kSmallFarm, todaySmall, kLargeFarm, todayLarge, changedSmall, changedLarge);
    const double import500 = medianOf(smallRuns, &Run::import500Ms);
    const double import5000 = medianOf(smallRuns, &Run::import5000Ms);
    std::printf("import preview, bytes to the second frame after it is drawn: 500 rows %.1f ms, 5000 rows %.1f ms\n",
                import500, import5000);
    std::printf("ratio import_5000_vs_500 %.3f goal 3.0\n", import5000 / import500);
    std::printf("ratio today_5000_vs_50 %.3f goal 2.0\n", todayLarge / todaySmall);
    std::printf("ratio today_after_change_5000_vs_50 %.3f goal 1.5\n", changedLarge / changedSmall);
    std::printf("ratio web_app_startup_5000_vs_50 %.3f goal 2.0\n", startupLarge / startupSmall);
    std::printf("ratio web_app_search_5000_vs_50 %.3f goal 2.0\n", keyLarge / keySmall);
    // A farm four times as large may cost four times as much, never more; a keystroke no more
    // than twice, since it must not read the whole farm's text.
    const double todayHuge = medianOf(hugeRuns, &Run::todayMs);
    const double keyHuge = medianOf(hugeRuns, &Run::keystrokeMs);
    std::printf("%d animals: start-up %.1f ms, search keystroke %.2f ms (slowest %.2f), Today %.1f ms, after a change %.1f ms\n",
                kHugeFarm, medianOf(hugeRuns, &Run::startupMs), keyHuge, medianOf(hugeRuns, &Run::slowestKeystrokeMs),
                todayHuge, medianOf(hugeRuns, &Run::todayChangedMs));
    std::printf("ratio today_20000_vs_5000 %.3f goal 4.5\n", todayHuge / todayLarge);
    std::printf("ratio search_20000_vs_5000 %.3f goal 2.0\n", keyHuge / keyLarge);
    return 0;
}
