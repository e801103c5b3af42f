/*
 * Puts a FarmWebView in a GTK window for a test, with its web files, data and engine folders under
 * one temporary root. SetUp builds the platform and then the store; launch writes the page,
 * creates the host on top of both and turns the main loop until the load has finished. actInPage
 * and inPage go through that host, so launch has to come first.
 */
#include "tests/gui/navigation/navigation_harness.h"

#include <cstdlib>
#include <fstream>

#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"
#include "tests/gui/web_host/page_script.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {

namespace fs = std::filesystem;

void ScriptedPanels::showSavePanel(const platform::SavePanelOptions& options, platform::Window*,
                                   std::function<void(std::optional<fs::path>)> done) {
    // Taken before the push, so it is this panel's zero-based number: with one entry in
    // saveAnswers, the first panel (0) gets that entry and the second (1) is cancelled.
    const size_t index = savePanels.size();
    savePanels.push_back(options);
    const std::optional<fs::path> answer = index < saveAnswers.size() ? saveAnswers[index] : std::nullopt;
    later([done = std::move(done), answer] { done(answer); });
}

void ScriptedPanels::showOpenPanel(const platform::OpenPanelOptions&, platform::Window*,
                                   std::function<void(std::optional<std::vector<fs::path>>)> done) {
    later([done = std::move(done)] { done(std::nullopt); });
}

void ScriptedPanels::showAlert(const platform::AlertOptions& options, platform::Window* parent,
                               std::function<void(platform::AlertResult)> done) {
    real.showAlert(options, parent, std::move(done));
}

// The environment is set before gtk_init because GLib looks these folders up once and remembers
// them.
void NavigationHarness::SetUp() {
    ::setenv("XDG_DATA_HOME", (root.path() / "engine-data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root.path() / "engine-cache").c_str(), 1);
    fs::create_directories(root.path() / "engine-cache");
    gtk_init();
    fs::create_directories(root.path() / "bin" / "resources" / "web");
    directories.supportDirectories = {root.path() / "share"};
    directories.home = root.path();
    // Only the path matters here: serveFile writes to resources/web beside this executable.
    platform = std::make_unique<NavigationPlatform>(root.path() / "bin" / "orvane-ploverly");
    store = std::make_unique<FarmStore>(directories, platform->clock(), platform->workspace());
}

void NavigationHarness::TearDown() {
    // The host was given references to the platform and the store, so it goes first, while both
    // still exist.
    host.reset();
    if (window) gtk_window_destroy(GTK_WINDOW(window));
    // Lets work queued by the destruction run now instead of leaking into the next test.
    runUntil([] { return !g_main_context_pending(nullptr); }, 5);
}

void NavigationHarness::serveFile(const std::string& relativePath, const std::string& bytes) {
    const fs::path path = root.path() / "bin" / "resources" / "web" / relativePath;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // page asks for it.
    std::ofstream(path, std::ios::binary) << bytes;
}

void NavigationHarness::launch(const std::string& indexHTML) {
    serveFile("index.html", indexHTML);
    host = std::make_unique<FarmWebView>(*platform, *store);
    GtkWidget* view = gtk::gtkWidgetOf(host->webView());
    // Connected before load() so that the first finish cannot be missed.
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         if (event == WEBKIT_LOAD_FINISHED) ++static_cast<NavigationHarness*>(self)->finishedLoads;
                     }),
                     this);
    window = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), 900, 600);
    gtk_window_set_child(GTK_WINDOW(window), view);
    gtk_window_present(GTK_WINDOW(window));
    host->load();
    ASSERT_TRUE(runUntil([this] { return finishedLoads == 1; })) << "the page never finished loading";
}

void NavigationHarness::actInPage(const std::string& script) { host->webView().evaluateJavaScript(script, nullptr); }

nlohmann::json NavigationHarness::inPage(const std::string& body) {
    // Qualified because the member of the same name hides the free function.
    return test_support::inPage(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())), body);
}

namespace {

// Counts the widget itself and then its whole subtree: a box holding two web views gives 0 + 1 + 1
// = 2.
int countWebViews(GtkWidget* widget) {
    int count = WEBKIT_IS_WEB_VIEW(widget) ? 1 : 0;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        count += countWebViews(child);
    return count;
}

}  // namespace

int NavigationHarness::webViewCount() const {
    GListModel* toplevels = gtk_window_get_toplevels();
    int count = 0;
    for (guint index = 0; index < g_list_model_get_n_items(toplevels); ++index) {
        auto* toplevel = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, index));
        count += countWebViews(toplevel);
        // g_list_model_get_item hands over a reference, which is released once the tree has been
        // counted.
        g_object_unref(toplevel);
    }
    return count;
}

}  // namespace orvane::test_support
