// The bridge's own cost: a "persist" of a 10 MB document posted by the page and answered,
// against persist of the same text called directly, in the same process, on the same disk.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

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
constexpr int kRounds = 9;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The page builds the document itself (so no transfer into the page is timed) and times the
// round trip of each "persist" with its own clock.
std::vector<double> pageRoundTrips(WebKitWebView* view) {
    const std::string body = "const text = '{\"notes\":\"' + 'x'.repeat(" + std::to_string(kDocumentBytes - 12) +
                             ") + '\"}'; const times = [];"
                             " for (let i = 0; i < " + std::to_string(kRounds) + "; ++i) {"
                             "   const start = performance.now();"
                             "   const reply = await post({action: 'persist', content: text});"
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

std::vector<double> directCalls(orvane::FarmStore& store) {
    const std::string text = "{\"notes\":\"" + std::string(kDocumentBytes - 12, 'x') + "\"}";
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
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
    void didReceiveScriptMessage(const nlohmann::json&, orvane::platform::ScriptMessageReply reply) override {
        reply(nlohmann::json{{"ok", true}});
    }
};

std::vector<double> engineTransport(orvane::gtk::GtkPlatform& platform, const orvane::platform::WebViewConfiguration& configuration) {
    AnswerAtOnce delegate;
    auto view = platform.createWebView(configuration, delegate);
    GtkWidget* window = gtk_window_new();
    gtk_window_set_child(GTK_WINDOW(window), orvane::gtk::gtkWidgetOf(*view));
    gtk_window_present(GTK_WINDOW(window));
    view->load("kestovar-farm://app/index.html", 60);
    if (!orvane::test_support::runUntil([&] { return delegate.loaded; })) return {};
    auto times = pageRoundTrips(WEBKIT_WEB_VIEW(orvane::gtk::gtkWidgetOf(*view)));
    gtk_window_destroy(GTK_WINDOW(window));
    return times;
}

}  // namespace

int main() {
    gtk_init();
    orvane::test_support::TemporaryFolder data(std::filesystem::path("/var/tmp"));
    orvane::test_support::FakeDirectories directories;
    directories.supportDirectories = {data.path()};
    orvane::gtk::GtkPlatform platform(std::filesystem::canonical("/proc/self/exe"));
    orvane::FarmStore store(directories, platform.clock(), platform.workspace());
    orvane::FarmWebView host(platform, store);
    bool loaded = false;
    host.onFirstLoad = [&] { loaded = true; };
    GtkWidget* window = gtk_window_new();
    gtk_window_set_child(GTK_WINDOW(window), orvane::gtk::gtkWidgetOf(host.webView()));
    gtk_window_present(GTK_WINDOW(window));
    host.load();
    if (!orvane::test_support::runUntil([&] { return loaded; })) return 1;

    auto* view = WEBKIT_WEB_VIEW(orvane::gtk::gtkWidgetOf(host.webView()));
    const auto throughPage = pageRoundTrips(view);
    const auto direct = directCalls(store);
    orvane::platform::WebViewConfiguration bare;
    bare.urlScheme = orvane::FarmWebView::kScheme;
    bare.schemeHandler = std::make_shared<orvane::BundleSchemeHandler>(*platform.resourcesFolder() / "web",
                                                                       platform.typeRegistry());
    bare.persistentWebsiteDataStore = false;
    bare.scriptMessageHandlerWithReply = orvane::FarmWebView::kBridgeName;
    const auto transport = engineTransport(platform, bare);
    if (throughPage.empty() || direct.empty() || transport.empty()) return 1;
    std::printf("persist 10 MB: through the page %.1f ms, direct %.1f ms (medians of %d)\n",
                median(throughPage) * 1000, median(direct) * 1000, kRounds);
    std::printf("engine and backend alone (message carried and converted, answered at once, nothing written): %.1f ms\n", median(transport) * 1000);
    std::printf("ratio persist_10MB_bridge_vs_direct %.3f goal 1.30\n", median(throughPage) / median(direct));
    std::printf("ratio persist_10MB_bridge_vs_engine_transport_plus_direct %.3f goal none\n",
                median(throughPage) / (median(transport) + median(direct)));
    gtk_window_destroy(GTK_WINDOW(window));
    return 0;
}
