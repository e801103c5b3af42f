// The longest time the shell's main thread is held while the page saves a 100 MB document in
// parts, as the page saves a large farm: each part is converted (within the bridge's text
// bound) on the main thread, and the whole is written by the store's writer. A timer ticking
// every millisecond on the main loop sees every hold as a gap between its ticks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "bench/bench_host.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_web_view.h"
#include "store/farm_store.h"
#include "tests/gui/web_host/page_script.h"
#include "tests/support/fake_directories.h"
#include "tests/support/temporary_folder.h"
#include "web/farm_web_view.h"

namespace {

constexpr int kParts = 100;
constexpr int kPartUnits = 1 << 20;  // the page's parts: 2^20 UTF-16 units, here one byte each
constexpr int kRounds = 3;

// The longest gap between two ticks of a 1 ms timer, while it runs.
class MainLoopWatch {
public:
    MainLoopWatch() { source_ = g_timeout_add(1, tick, this); }
    ~MainLoopWatch() { g_source_remove(source_); }
    MainLoopWatch(const MainLoopWatch&) = delete;
    MainLoopWatch& operator=(const MainLoopWatch&) = delete;
    double longestGapMs() const { return longest_; }

private:
    static gboolean tick(gpointer data) {
        auto* self = static_cast<MainLoopWatch*>(data);
        const auto now = std::chrono::steady_clock::now();
        self->longest_ = std::max(self->longest_, std::chrono::duration<double, std::milli>(now - self->last_).count());
        self->last_ = now;
        return G_SOURCE_CONTINUE;
    }
    guint source_ = 0;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    double longest_ = 0;
};

std::string saveScript(int round) {
    return "const part = 'x'.repeat(" + std::to_string(kPartUnits) + "); const saveId = 'bench-" +
           std::to_string(round) + "';" + R"JS(
    for (let index = 0; index < )JS" + std::to_string(kParts) + R"JS(; index++) {
      const reply = await post({ action: 'persistPart', saveId, index, text: part });
      if (!reply.ok) throw new Error(reply.error);
    }
    const saved = await post({ action: 'persist', saveId, parts: )JS" + std::to_string(kParts) + R"JS( });
    if (!saved.ok) throw new Error(saved.error);
    return true;
    )JS";
}

}  // namespace

int main() {
    orvane::bench::BenchHost setup;
    const auto host = setup.loadFarmWebView();
    if (!host) return 1;
    auto* view = WEBKIT_WEB_VIEW(orvane::gtk::gtkWidgetOf(host->webView()));

    double longest = 0;
    for (int round = 0; round < kRounds; ++round) {
        MainLoopWatch watch;
        const auto saved = orvane::test_support::inPage(view, saveScript(round), 600);
        if (saved != true) {
            std::fprintf(stderr, "the save in parts failed: %s\n", saved.dump().c_str());
            return 1;
        }
        setup.store->waitForPendingWrites();
        longest = std::max(longest, watch.longestGapMs());
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(setup.store->documentPath(), error);
    std::printf("a %.0f MB document saved in %d parts, %d times: the main loop's longest hold %.1f ms\n",
                static_cast<double>(size) / 1e6, kParts, kRounds, longest);
    std::printf("figure main_thread_longest_block_saving_100MB_in_parts_ms %.1f\n", longest);
    gtk_window_destroy(GTK_WINDOW(setup.window));
    return 0;
}
