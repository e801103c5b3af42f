// The figures of a shared farm in the app's own engine: the page's modules run by WebKitGTK's
// JavaScriptCore in the host, on the benchmarks' generated farm of 5,000 animals (as the shell
// hands it over), with a year of changes made on two computers (page/sharing_figures.js). Prints
// the figures and the ratios `startup_shared_vs_unshared_5000` and
// `merge_two_weeks_vs_startup_5000`, each with the main thread's longest stall as a figure.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "bench/bench_host.h"
#include "bench/web_app/farm_generator.h"
#include "platform/gtk/gtk_web_view.h"
#include "tests/gui/web_host/page_script.h"
#include "web/farm_web_view.h"

namespace {

// The page is the bench's own (resources/web/index.html); `js/` is the app's, `bench/` this
// folder's page, so that the figures import both by their paths. A script run from the host has no
// base of its own: its imports name the page's.
const char* const kMeasure = R"JS(
  const load = (path) => import(new URL(path, location.href).href);
  const m = {};
  for (const path of ['js/core/farm_sharing.js', 'js/core/farm.js', 'js/rules/merge_state.js',
                      'js/rules/change_log.js', 'js/rules/document_check.js', 'js/core/shared_farm.js',
                      'js/rules/shared_files.js']) {
    Object.assign(m, await load(path));
  }
  const { base64ToBytes } = await load('js/rules/bootstrap.js');
  const { figureLines, measureSharing } = await load('bench/sharing_figures.js');
  const text = new TextDecoder().decode(base64ToBytes(window.__KV_DB_B64));
  return figureLines(await measureSharing(m, text));
)JS";

}  // namespace

int main() {
    orvane::bench::BenchHost host;
    const std::string document = orvane::bench::generateFarmDocument(5000);
    std::printf("document: 5000 animals %.2f MB\n", document.size() / 1e6);
    std::ofstream(host.store->documentPath(), std::ios::binary | std::ios::trunc) << document;

    auto view = std::make_unique<orvane::FarmWebView>(*host.platform, *host.store);
    bool loaded = false;
    view->onFirstLoad = [&] { loaded = true; };
    auto* webView = WEBKIT_WEB_VIEW(orvane::gtk::gtkWidgetOf(view->webView()));
    gtk_window_set_child(GTK_WINDOW(host.window), GTK_WIDGET(webView));
    view->load();
    if (!orvane::test_support::runUntil([&] { return loaded; }, 120)) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    const nlohmann::json lines = orvane::test_support::inPage(webView, kMeasure, 900);
    gtk_window_set_child(GTK_WINDOW(host.window), nullptr);
    view.reset();
    gtk_window_destroy(GTK_WINDOW(host.window));
    if (!lines.is_array()) {
        std::fprintf(stderr, "the figures went wrong: %s\n", lines.dump().c_str());
        return 1;
    }
    for (const auto& line : lines) std::printf("%s\n", line.get<std::string>().c_str());
    return 0;
}
