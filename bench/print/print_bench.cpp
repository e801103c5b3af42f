// Printing a two-page document to PDF: from the page's "print" message to the finished file,
// through the web host, the print job and the backend, against a bare WebKitGTK program that
// prints the same HTML from a web view of its own. Both wait the same 0.25 s for the document
// to settle, both make a new web view for every print, both print to GTK's "Print to File".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "platform/gtk/gtk_platform.h"
#include "print/print_job.h"
#include "store/farm_store.h"
#include "tests/support/fake_directories.h"
#include "tests/support/gtk/print_session.h"
#include "web/farm_web_view.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 9;
constexpr double kSettleSeconds = 0.25;

const std::string kDocument = [] {
    std::string rows;
    for (int i = 1; i <= 30; ++i)
        rows += "<tr><td>Ewe " + std::to_string(1000 + i) + "</td><td>lambed</td><td>2 lambs</td></tr>";
    return "<!doctype html><html><head><title>Herd book</title><style>"
           "body { font: 11pt sans-serif; } table { width: 100%; border-collapse: collapse; }"
           "td { border-bottom: 1px solid #999; padding: 4px; } .next { break-before: page; }"
           "</style></head><body><h1>Herd book</h1><table>" + rows + "</table>"
           "<h1 class='next'>Medicine book</h1><table>" + rows + "</table></body></html>";
}();

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int pagesOf(const fs::path& pdf) {
    const std::string info = orvane::test_support::commandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// The app's path: the message as the bridge receives it, to the end of the print job.
double appRound(orvane::gtk::GtkPlatform& platform, orvane::FarmWebView& host, const fs::path& pdf) {
    platform.gtkPrintOperations().printToFileInsteadOfDialog(pdf);
    const auto start = Clock::now();
    host.didReceiveScriptMessage({{"action", "print"}, {"html", kDocument}, {"title", "Herd book"}},
                                 [](const orvane::platform::ScriptMessageAnswer&) {});
    if (!orvane::test_support::runUntil([&] { return host.printJob() != nullptr; }, 10)) return -1;
    if (!orvane::test_support::runUntil([&] { return host.printJob() == nullptr; }, 60)) return -1;
    return secondsSince(start);
}

struct BarePrint {
    bool loaded = false;
    bool settled = false;
    bool finished = false;
};

// What a minimal WebKitGTK program does: a view, the HTML, a pause, the print to a file.
double bareRound(GtkWidget* window, const fs::path& pdf) {
    BarePrint state;
    const auto start = Clock::now();
    GtkWidget* view = webkit_web_view_new();
    gtk_window_set_child(GTK_WINDOW(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                         if (event == WEBKIT_LOAD_FINISHED) static_cast<BarePrint*>(data)->loaded = true;
                     }),
                     &state);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kDocument.c_str(), nullptr);
    if (!orvane::test_support::runUntil([&] { return state.loaded; }, 60)) return -1;
    g_timeout_add(static_cast<guint>(kSettleSeconds * 1000), [](gpointer data) {
        static_cast<BarePrint*>(data)->settled = true;
        return G_SOURCE_REMOVE;
    }, &state);
    orvane::test_support::runUntil([&] { return state.settled; }, 60);

    WebKitPrintOperation* operation = webkit_print_operation_new(WEBKIT_WEB_VIEW(view));
    GtkPrintSettings* settings = gtk_print_settings_new();
    gchar* uri = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    GtkPageSetup* setup = gtk_page_setup_new();
    for (auto* set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                      gtk_page_setup_set_right_margin})
        set(setup, 36, GTK_UNIT_POINTS);
    webkit_print_operation_set_print_settings(operation, settings);
    webkit_print_operation_set_page_setup(operation, setup);
    g_signal_connect(operation, "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer data) {
                         static_cast<BarePrint*>(data)->finished = true;
                     }),
                     &state);
    webkit_print_operation_print(operation);
    const bool printed = orvane::test_support::runUntil([&] { return state.finished; }, 60);
    const double seconds = secondsSince(start);
    g_signal_handlers_disconnect_by_data(operation, &state);
    g_object_unref(operation);
    g_object_unref(settings);
    g_object_unref(setup);
    g_signal_handlers_disconnect_by_data(view, &state);
    gtk_window_set_child(GTK_WINDOW(window), nullptr);
    return printed ? seconds : -1;
}

}  // namespace

int main() {
    gtk_init();
    orvane::test_support::PrintSession session;
    std::vector<double> app, bare;
    bool failed = false;
    session.run([&](orvane::gtk::GtkPlatform& platform, const std::shared_ptr<orvane::gtk::GtkMainWindow>& window) {
        orvane::test_support::FakeDirectories directories;
        directories.supportDirectories = {session.root() / "share"};
        orvane::FarmStore store(directories, platform.clock(), platform.workspace());
        orvane::FarmWebView host(platform, store, orvane::PrintJob::factory(platform));
        host.window = window;
        GtkWidget* bareWindow = gtk_window_new();
        gtk_window_set_default_size(GTK_WINDOW(bareWindow), 1000, 700);
        gtk_window_present(GTK_WINDOW(bareWindow));

        // The first of each warms the engine's processes and caches; it is not counted.
        for (int round = 0; round <= kRounds && !failed; ++round) {
            const fs::path appPdf = session.root() / ("app-" + std::to_string(round) + ".pdf");
            const fs::path barePdf = session.root() / ("bare-" + std::to_string(round) + ".pdf");
            const double appSeconds = appRound(platform, host, appPdf);
            const double bareSeconds = bareRound(bareWindow, barePdf);
            if (appSeconds < 0 || bareSeconds < 0 || pagesOf(appPdf) != 2 || pagesOf(barePdf) != 2) {
                std::fprintf(stderr, "round %d did not print two pages each (app %d, bare %d)\n", round,
                             pagesOf(appPdf), pagesOf(barePdf));
                failed = true;
            } else if (round > 0) {
                app.push_back(appSeconds);
                bare.push_back(bareSeconds);
            }
        }
        gtk_window_destroy(GTK_WINDOW(bareWindow));
    });
    if (failed || app.empty()) return 1;
    std::printf("two-page print to PDF: app %.1f ms, bare WebKitGTK %.1f ms (medians of %d, 0.25 s settling in both)\n",
                median(app) * 1000, median(bare) * 1000, kRounds);
    std::printf("ratio print_two_pages_vs_bare_webkit %.3f goal 1.20\n", median(app) / median(bare));
    return 0;
}
