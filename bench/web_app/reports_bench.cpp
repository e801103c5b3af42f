// The year's movements report in the real host: does it slow down with the farm's size? With
// the farm loaded and the reports screen showing another report, the time runs from choosing
// the movements report (its period a whole year) to the second animation frame after it is
// drawn, on the 5,000-animal generated farm against the same farm with 50.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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
constexpr int kHugeFarm = 20000;
constexpr int kLoads = 3;
constexpr int kChoicesPerLoad = 5;

// 2025 is a whole year of the generated farm (its records run from 2016 to December 2026).
const char* const kChooseTheYearsReport = R"JS(
    const until = async (test) => { while (!test()) await new Promise((resolve) => setTimeout(resolve, 5)); return test(); };
    // The app opens on Today; any first screen drawn means the farm is loaded.
    const app = await until(() => window.__kvApp && document.querySelector('#view > *') && window.__kvApp);
    app.state.reports = { kind: 'mortality', date: app.farm.today, period: 'year:2025', from: '', to: '' };
    app.show('reports');
    const kind = await until(() => document.getElementById('report-kind'));
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const times = [];
    let shown = '';
    for (let i = 0; i < CHOICES; i++) {
      kind.value = 'mortality';
      kind.dispatchEvent(new Event('change', { bubbles: true }));
      await frame();
      await frame();
      const start = performance.now();
      kind.value = 'movements';
      kind.dispatchEvent(new Event('change', { bubbles: true }));
      await frame();
      await frame();
      times.push(performance.now() - start);
      shown = document.querySelector('.report-output .subtitle').textContent;
    }
    return { times, shown };
)JS";

struct Bench {
    orvane::gtk::GtkPlatform& platform;
    orvane::FarmStore& store;
    GtkWidget* window;

    // The milliseconds of each choice of the report in one load of the page.
    std::optional<std::vector<double>> run(const std::string& document, int animals) {
        std::ofstream(store.documentPath(), std::ios::binary | std::ios::trunc) << document;
        auto host = std::make_unique<orvane::FarmWebView>(platform, store);
        bool loaded = false;
        host->onFirstLoad = [&] { loaded = true; };
        auto* view = WEBKIT_WEB_VIEW(orvane::gtk::gtkWidgetOf(host->webView()));
        gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));
        host->load();
        std::optional<std::vector<double>> result;
        if (orvane::test_support::runUntil([&] { return loaded; }, 300)) {
            std::string script = kChooseTheYearsReport;
            script.replace(script.find("CHOICES"), 7, std::to_string(kChoicesPerLoad));
            const json measured = orvane::test_support::inPage(view, script, 300);
            const std::string shown = measured.value("shown", "");
            if (measured.contains("times") && shown.starts_with("1 Jan 2025 to 31 Dec 2025") &&
                shown.find(": 0 movements") == std::string::npos) {
                result = measured["times"].get<std::vector<double>>();
            } else {
                std::fprintf(stderr, "the report of %d animals did not come up: %s\n", animals, measured.dump().c_str());
            }
        }
        gtk_window_set_child(GTK_WINDOW(window), nullptr);
        host.reset();
        return result;
    }
};

int measure() {
    orvane::bench::BenchHost host{};
    auto& platform = *host.platform;
    auto& store = *host.store;
    GtkWidget* window = host.window;
    Bench bench{platform, store, window};

    const std::string small = orvane::bench::generateFarmDocument(kSmallFarm);
    const std::string large = orvane::bench::generateFarmDocument(kLargeFarm);
    const std::string huge = orvane::bench::generateFarmDocument(kHugeFarm);
    // The first page of the process pays for the engine's start; it is not counted.
    if (!bench.run(small, kSmallFarm)) return 1;
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    std::vector<double> hugeTimes;
    struct Farm {
        const std::string& document;
        int animals;
        std::vector<double>& times;
    };
    const Farm farms[] = {{small, kSmallFarm, smallTimes}, {large, kLargeFarm, largeTimes}, {huge, kHugeFarm, hugeTimes}};
    for (int i = 0; i < kLoads; ++i) {
        // Each round in another order keeps any drift of the machine out of the ratios.
        for (int k = 0; k < 3; ++k) {
            const Farm& farm = farms[(k + i) % 3];
            const auto times = bench.run(farm.document, farm.animals);
            if (!times) return 1;
            farm.times.insert(farm.times.end(), times->begin(), times->end());
        }
    }
    gtk_window_destroy(GTK_WINDOW(window));

    const double smallMs = median(smallTimes);
    const double largeMs = median(largeTimes);
    std::printf("the year's movements report, chosen to the second frame after it is drawn: %d animals %.1f ms, %d animals %.1f ms (medians of %zu)\n",
                kSmallFarm, smallMs, kLargeFarm, largeMs, largeTimes.size());
    const double hugeMs = median(hugeTimes);
    std::printf("the same on %d animals: %.1f ms\n", kHugeFarm, hugeMs);
    std::printf("ratio reports_5000_vs_50 %.3f goal 3.0\n", largeMs / smallMs);
    std::printf("ratio reports_20000_vs_5000 %.3f goal 4.5\n", hugeMs / largeMs);
    return 0;
}

}  // namespace

int main() {
    try {
        return measure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the benchmark failed: %s\n", e.what());
        return 1;
    }
}
