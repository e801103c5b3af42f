// A register's thumbnails in the real web view: 500 small images set at once, timed from setting
// their sources to the last load event, through the app's scheme (the photo route of the shell's
// own handler) against the same 500 files through file:// in the same WebKitGTK process, whose
// own loader is the floor. Each run asks for the files under a query of its own, so that no run
// is served from the engine's memory cache.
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

#include "bench/bench_host.h"
#include "bench/web_app/farm_generator.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_web_view.h"
#include "store/farm_store.h"
#include "tests/support/fake_directories.h"
#include "tests/support/temporary_folder.h"
#include "tests/gui/web_host/page_script.h"
#include "web/bundle_scheme_handler.h"
#include "web/farm_scheme_handler.h"

namespace {

using nlohmann::json;

constexpr int kThumbnails = 500;
constexpr int kRuns = 9;

std::string thumbnailJpeg() {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 320, 240);
    gdk_pixbuf_fill(pixbuf, 0x6b8e23ff);
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", nullptr, "quality", "80", nullptr);
    g_object_unref(pixbuf);
    std::string bytes(buffer, size);
    g_free(buffer);
    return bytes;
}

// Milliseconds from setting every source to the last load; fails on any image that did not load.
std::string loadAllScript(const std::string& prefix, int run) {
    return "const prefix = '" + prefix + "'; const run = " + std::to_string(run) + "; const count = " +
           std::to_string(kThumbnails) + ";" + R"JS(
    document.body.replaceChildren();
    const images = [];
    for (let i = 0; i < count; i++) { const img = new Image(120, 90); document.body.append(img); images.push(img); }
    let loaded = 0, failed = 0;
    const start = performance.now();
    await new Promise((resolve) => {
      const done = () => { if (loaded + failed === count) resolve(); };
      images.forEach((img, i) => {
        img.onload = () => { loaded++; done(); };
        img.onerror = () => { failed++; done(); };
        img.src = `${prefix}p_bench${i}.thumb.jpg?run=${run}`;
      });
    });
    return { ms: performance.now() - start, loaded, failed };
    )JS";
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    orvane::bench::BenchHost host{false};
    auto& data = host.data;
    auto& platform = *host.platform;
    auto& store = *host.store;
    const std::string jpeg = thumbnailJpeg();
    for (int i = 0; i < kThumbnails; ++i) (void)store.writePhoto(orvane::bench::photoIdOf(i), jpeg, jpeg);
    const std::filesystem::path page = data.path() / "web";
    std::filesystem::create_directories(page);
    std::ofstream(page / "index.html") << "<!doctype html><meta charset=utf-8><title>thumbnails</title><body></body>";

    orvane::platform::WebViewConfiguration configuration;
    configuration.urlScheme = "kestovar-farm";
    configuration.schemeHandler = std::make_shared<orvane::FarmSchemeHandler>(
        std::make_shared<orvane::BundleSchemeHandler>(page, platform.typeRegistry()), store.photoFolder());
    configuration.initialSize = {1320, 860};
    orvane::platform::WebViewDelegate delegate;
    auto view = platform.createWebView(configuration, delegate);
    auto* webView = WEBKIT_WEB_VIEW(orvane::gtk::gtkWidgetOf(*view));
    GtkWidget* window = gtk_window_new();
    gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(webView));
    gtk_window_present(GTK_WINDOW(window));

    auto loadPage = [&](bool ownScheme) {
        bool finished = false;
        const gulong handler = g_signal_connect(webView, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer done) {
                                                    if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
                                                }),
                                                &finished);
        if (ownScheme) {
            webkit_web_view_load_uri(webView, "kestovar-farm://app/index.html");
        } else {
            const std::string base = "file://" + store.photoFolder().string() + "/";
            webkit_web_view_load_html(webView, "<!doctype html><meta charset=utf-8><body></body>", base.c_str());
        }
        const bool ok = orvane::test_support::runUntil([&] { return finished; }, 60);
        g_signal_handler_disconnect(webView, handler);
        return ok;
    };
    auto measure = [&](bool ownScheme, int run) -> double {
        if (!loadPage(ownScheme)) return -1;
        const json result = orvane::test_support::inPage(webView, loadAllScript(ownScheme ? "farm-photos/" : "", run), 120);
        if (result.value("loaded", 0) != kThumbnails) {
            std::fprintf(stderr, "%s: %s\n", ownScheme ? "scheme" : "file", result.dump().c_str());
            return -1;
        }
        return result["ms"].get<double>();
    };

    std::vector<double> scheme, file;
    for (int run = 0; run <= kRuns; ++run) {
        // Alternating which goes first keeps drift of the machine out of the ratio.
        const bool schemeFirst = run % 2 == 0;
        const double a = measure(schemeFirst, 2 * run);
        const double b = measure(!schemeFirst, 2 * run + 1);
        if (a < 0 || b < 0) return 1;
        if (run == 0) continue;  // the first round warms the engine up
        (schemeFirst ? scheme : file).push_back(a);
        (schemeFirst ? file : scheme).push_back(b);
    }
    gtk_window_destroy(GTK_WINDOW(window));
    std::printf("%d thumbnails of %zu bytes, setting the sources to the last load: scheme %.1f ms, file:// %.1f ms (medians of %d)\n",
                kThumbnails, jpeg.size(), median(scheme), median(file), kRuns);
    std::printf("ratio thumbnails_500_scheme_vs_file %.3f goal 1.20\n", median(scheme) / median(file));
    return 0;
}
