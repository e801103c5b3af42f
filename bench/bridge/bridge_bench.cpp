// The bridge's own cost: a "persist" of a 10 MB document posted by the page and answered,
// against persist of the same text called directly, in the same process, on the same disk.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "bench/bench_host.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_web_view.h"
#include "store/farm_store.h"
#include "tests/support/fake_directories.h"
#include "tests/support/temporary_folder.h"
#include "tests/gui/web_host/page_script.h"
#include "web/bundle_scheme_handler.h"
#include "web/farm_web_view.h"

namespace {

constexpr size_t kDocumentBytes = 10u * 1024 * 1024;
constexpr int kRounds = 15;

// Sorts its own copy, so the caller's order is kept. Nine values give index 4, the fifth smallest.
// The list must not be empty; main checks that first.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How the page hands its document over: whole in one "persist", or in parts of 1 MiB, as the
// page saves a large farm, each "persistPart" answered before the next, then the "persist" that
// ends the save.
enum class Sending { Whole, InParts };

// The page builds the document itself (so no transfer into the page is timed) and times the
// round trip of each save with its own clock.
std::vector<double> pageRoundTrips(WebKitWebView* view, Sending sending, int rounds) {
    const char* const whole = "const reply = await post({action: 'persist', content: text});";
    const char* const inParts =
        "const saveId = 'bench-' + i; const size = 1 << 20; let index = 0;"
        " for (let at = 0; at < text.length; at += size, ++index) {"
        "   const part = await post({action: 'persistPart', saveId, index, text: text.slice(at, at + size)});"
        "   if (!part.ok) throw new Error(part.error); }"
        " const reply = await post({action: 'persist', saveId, parts: index});";
    const std::string body = "const text = '{\"notes\":\"' + 'x'.repeat(" + std::to_string(kDocumentBytes - 12) +
                             ") + '\"}'; const times = [];"
                             " for (let i = 0; i < " + std::to_string(rounds) + "; ++i) {"
                             "   const start = performance.now();" +
                             std::string(sending == Sending::Whole ? whole : inParts) +
                             "   if (!reply.ok) throw new Error(reply.error);"
                             "   times.push((performance.now() - start) / 1000); }"
                             " return times;";
    const auto times = orvane::test_support::inPage(view, body, 600);
    if (!times.is_array()) {
        std::fprintf(stderr, "the page could not persist: %s\n", times.dump().c_str());
        return {};
    }
    return times.get<std::vector<double>>();
}

std::vector<double> directCalls(orvane::FarmStore& store, int rounds) {
    const std::string text = "{\"notes\":\"" + std::string(kDocumentBytes - 12, 'x') + "\"}";
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (store.persist(text)) return {};
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

// A view whose handler answers at once and writes nothing: what the engine spends carrying a
// 10 MB message to the shell (and the backend converting it) and the answer back.
struct AnswerAtOnce : orvane::platform::WebViewDelegate {
    bool loaded = false;
    void didFinishNavigation() override { loaded = true; }
    void didReceiveScriptMessage(nlohmann::json, orvane::platform::ScriptMessageReply reply) override {
        reply(nlohmann::json{{"ok", true}});
    }
};

// The same page in a view of its own whose handler answers at once.
struct BareView {
    AnswerAtOnce delegate;
    std::unique_ptr<orvane::platform::WebView> view;
    GtkWidget* window = nullptr;

    bool open(orvane::gtk::GtkPlatform& platform, const orvane::platform::WebViewConfiguration& configuration) {
        view = platform.createWebView(configuration, delegate);
        window = gtk_window_new();
        gtk_window_set_child(GTK_WINDOW(window), orvane::gtk::gtkWidgetOf(*view));
        gtk_window_present(GTK_WINDOW(window));
        view->load("kestovar-farm://app/index.html", 60);
        return orvane::test_support::runUntil([&] { return delegate.loaded; });
    }
    WebKitWebView* page() const { return WEBKIT_WEB_VIEW(orvane::gtk::gtkWidgetOf(*view)); }
    ~BareView() {
        if (window) gtk_window_destroy(GTK_WINDOW(window));
    }
};

void append(std::vector<double>& into, const std::vector<double>& times) { into.insert(into.end(), times.begin(), times.end()); }

}  // namespace

int main() {
    orvane::bench::BenchHost setup;
    auto& platform = *setup.platform;
    auto& store = *setup.store;
    GtkWidget* window = setup.window;
    const auto loaded = setup.loadFarmWebView();
    if (!loaded) return 1;
    orvane::FarmWebView& host = *loaded;

    auto* view = WEBKIT_WEB_VIEW(orvane::gtk::gtkWidgetOf(host.webView()));
    orvane::platform::WebViewConfiguration bare;
    bare.urlScheme = orvane::FarmWebView::kScheme;
    bare.schemeHandler = std::make_shared<orvane::BundleSchemeHandler>(*platform.resourcesFolder() / "web",
                                                                       platform.typeRegistry());
    bare.persistentWebsiteDataStore = false;
    bare.scriptMessageHandlerWithReply = orvane::FarmWebView::kBridgeName;
    BareView engine;
    if (!engine.open(platform, bare)) return 1;
    // One round of each in turn, so that a change of the machine's load falls on all of them.
    std::vector<double> throughPage, inParts, direct, transportWhole, transportInParts;
    for (int i = 0; i < kRounds; ++i) {
        append(throughPage, pageRoundTrips(view, Sending::Whole, 1));
        append(transportWhole, pageRoundTrips(engine.page(), Sending::Whole, 1));
        append(inParts, pageRoundTrips(view, Sending::InParts, 1));
        append(transportInParts, pageRoundTrips(engine.page(), Sending::InParts, 1));
        append(direct, directCalls(store, 1));
    }
    if (throughPage.size() + inParts.size() + direct.size() + transportWhole.size() + transportInParts.size() !=
        5u * kRounds)
        return 1;
    std::printf("persist 10 MB: through the page %.1f ms whole, %.1f ms in parts; direct %.1f ms (medians of %d)\n",
                median(throughPage) * 1000, median(inParts) * 1000, median(direct) * 1000, kRounds);
    std::printf("engine and backend alone (message carried and converted, answered at once, nothing written): "
                "%.1f ms whole, %.1f ms in parts\n", median(transportWhole) * 1000, median(transportInParts) * 1000);
    // A figure: the engine alone carries the text several times slower than the disk takes it.
    std::printf("figure persist_10MB_bridge_vs_direct %.3f\n", median(throughPage) / median(direct));
    std::printf("ratio persist_10MB_bridge_vs_engine_transport_plus_direct %.3f goal 1.10\n",
                median(throughPage) / (median(transportWhole) + median(direct)));
    std::printf("ratio persist_10MB_in_parts_bridge_vs_engine_transport_plus_direct %.3f goal 1.10\n",
                median(inParts) / (median(transportInParts) + median(direct)));
    gtk_window_destroy(GTK_WINDOW(window));
    return 0;
}
