// Large farms in the real host: what one edit's save blocks, and what start-up costs, with the
// 5,000-animal farm against the 50-animal one, with 1,000 photos against none, and the
// 20,000-animal farm with 4,000 photos against the 5,000 with 1,000 (photos in proportion).
//
// A save's block is the longest stall of either main thread while one edit is saved: the page's,
// seen by a heartbeat of 1 ms timers (WebKit has no Long Tasks API), and the shell's, seen by a
// 1 ms GLib timeout in this process, which runs the host. The edit is a change of the farm's
// keeper; the save is the page's flush of it and the shell's work after (the reply, the
// bootstrap script rebuilt on a later turn). Start-up runs from the host's load() to the first
// screen being usable. Photo files are small here: neither a save nor start-up reads them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;

const char* const kUsableWatch = R"JS(
(() => {
  const watch = new MutationObserver(() => {
    const search = document.getElementById('global-search');
    if (!(search && !search.disabled && document.querySelector('#view .today'))) return;
    window.__benchUsableAt = performance.timeOrigin + performance.now();
    watch.disconnect();
  });
  watch.observe(document, { childList: true, subtree: true });
})();
)JS";

const char* const kOneEditsSave = R"JS(
    while (!window.__benchUsableAt) await new Promise((resolve) => setTimeout(resolve, 5));
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    await window.kvFlushNow();
    await pause(300);
    let last = performance.now();
    let longest = 0;
    let beating = true;
    const beat = () => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
      if (beating) setTimeout(beat, 1);
    };
    setTimeout(beat, 1);
    await pause(50);
    longest = 0;
    window.__kvApp.farm.updateFarmDetails({ keeper: 'Ffion Lloyd ' + Math.random().toString(36).slice(2, 6) });
    const saved = await window.kvFlushNow();
    await pause(200);
    beating = false;
    return { saved, longest, usableAt: window.__benchUsableAt };
)JS";

// The longest gap between the ticks of a 1 ms timeout of the main loop while it runs.
class MainLoopStalls {
public:
    MainLoopStalls() { source_ = g_timeout_add(1, tick, this); }
    ~MainLoopStalls() { g_source_remove(source_); }
    MainLoopStalls(const MainLoopStalls&) = delete;
    MainLoopStalls& operator=(const MainLoopStalls&) = delete;

    void reset() {
        last_ = Clock::now();
        longest_ = 0;
    }
    double longestMs() const { return longest_; }

private:
    static gboolean tick(gpointer self) {
        auto& stalls = *static_cast<MainLoopStalls*>(self);
        const auto now = Clock::now();
        stalls.longest_ = std::max(stalls.longest_, std::chrono::duration<double, std::milli>(now - stalls.last_).count());
        stalls.last_ = now;
        return G_SOURCE_CONTINUE;
    }

    guint source_ = 0;
    Clock::time_point last_ = Clock::now();
    double longest_ = 0;
};

struct Sample {
    double startupMs = 0;
    double pageBlockMs = 0;
    double shellBlockMs = 0;
    double blockMs() const { return std::max(pageBlockMs, shellBlockMs); }
};

struct Bench {
    orvane::gtk::GtkPlatform& platform;
    orvane::FarmStore& store;
    GtkWidget* window;
    MainLoopStalls stalls;

    std::optional<Sample> run(const std::string& document) {
        std::ofstream(store.documentPath(), std::ios::binary | std::ios::trunc) << document;
        auto host = std::make_unique<orvane::FarmWebView>(platform, store);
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
        std::optional<Sample> sample;
        if (orvane::test_support::runUntil([&] { return loaded; }, 300)) {
            // The shell's stalls count from the edit on: the page resets its own heartbeat then.
            const json before = orvane::test_support::inPage(view, "while (!window.__benchUsableAt) await new Promise((r) => setTimeout(r, 5)); await window.kvFlushNow(); return true;", 300);
            stalls.reset();
            const json saved = orvane::test_support::inPage(view, kOneEditsSave, 300);
            if (before == true && saved.value("saved", false)) {
                sample = Sample{saved["usableAt"].get<double>() - start, saved["longest"].get<double>(), stalls.longestMs()};
            } else {
                std::fprintf(stderr, "the save went wrong: %s %s\n", before.dump().c_str(), saved.dump().c_str());
            }
        }
        gtk_window_set_child(GTK_WINDOW(window), nullptr);
        host.reset();
        return sample;
    }
};


void writePhotoFiles(orvane::FarmStore& store, int photos) {
    const std::string picture(2048, 'j');
    for (int i = 0; i < photos; ++i) (void)store.writePhoto(orvane::bench::photoIdOf(i), picture, picture.substr(0, 512));
}

}  // namespace

int main() {
    orvane::bench::BenchHost host;
    auto& platform = *host.platform;
    auto& store = *host.store;
    GtkWidget* window = host.window;
    writePhotoFiles(store, 4000);
    Bench bench{platform, store, window, {}};

    struct Farm {
        const char* name;
        std::string document;
        std::vector<Sample> samples;
    };
    std::vector<Farm> farms = {{"50 animals", orvane::bench::generateFarmDocument(50), {}},
                               {"5000 animals", orvane::bench::generateFarmDocument(5000), {}},
                               {"5000 animals, 1000 photos", orvane::bench::generateFarmDocument(5000, 1000), {}},
                               {"20000 animals, 4000 photos", orvane::bench::generateFarmDocument(20000, 4000), {}}};
    for (const Farm& farm : farms) std::printf("document: %s %.2f MB\n", farm.name, farm.document.size() / 1e6);

    if (!bench.run(farms[0].document)) return 1;  // the engine's own start is not counted
    for (int i = 0; i < kRuns; ++i) {
        // Each round in another order, so that drift of the machine stays out of the ratios.
        for (size_t k = 0; k < farms.size(); ++k) {
            Farm& farm = farms[(k + static_cast<size_t>(i)) % farms.size()];
            auto sample = bench.run(farm.document);
            if (!sample) return 1;
            farm.samples.push_back(*sample);
        }
    }
    gtk_window_destroy(GTK_WINDOW(window));

    auto medianOf = [](const Farm& farm, double (*field)(const Sample&)) {
        std::vector<double> values;
        for (const Sample& s : farm.samples) values.push_back(field(s));
        return median(values);
    };
    auto block = [](const Sample& s) { return s.blockMs(); };
    auto page = [](const Sample& s) { return s.pageBlockMs; };
    auto shell = [](const Sample& s) { return s.shellBlockMs; };
    auto startup = [](const Sample& s) { return s.startupMs; };
    for (const Farm& farm : farms) {
        std::printf("%s: one edit's save blocks the page %.1f ms and the shell %.1f ms (longest of either %.1f ms); "
                    "start-up %.1f ms (medians of %d)\n",
                    farm.name, medianOf(farm, page), medianOf(farm, shell), medianOf(farm, block), medianOf(farm, startup),
                    kRuns);
    }
    std::printf("ratio save_block_5000_vs_50 %.3f goal 2.0\n", medianOf(farms[1], block) / medianOf(farms[0], block));
    std::printf("ratio save_5000_with_1000_photos_vs_without %.3f goal 1.10\n",
                medianOf(farms[2], block) / medianOf(farms[1], block));
    std::printf("ratio startup_5000_with_1000_photos_vs_without %.3f goal 1.20\n",
                medianOf(farms[2], startup) / medianOf(farms[1], startup));
    std::printf("ratio save_block_20000_vs_5000 %.3f goal 4.5\n", medianOf(farms[3], block) / medianOf(farms[2], block));
    std::printf("ratio startup_20000_vs_5000 %.3f goal 4.5\n", medianOf(farms[3], startup) / medianOf(farms[2], startup));
    return 0;
}
