#include "tests/gui/web_host/farm_web_view_harness.h"

#include <cstdlib>
#include <fstream>

#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"
#include "store/whole_file.h"
#include "tests/gui/web_host/page_script.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {

namespace fs = std::filesystem;

namespace {

// GLib reads the XDG folders once per process, so the web engine's own data and cache live in
// one folder for the whole test run, never in the user's.
void useEngineFoldersOfTheTestRun() {
    static test_support::TemporaryFolder engineFolders;
    static const bool set = [] {
        ::setenv("XDG_DATA_HOME", (engineFolders.path() / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (engineFolders.path() / "cache").c_str(), 1);
        return true;
    }();
    (void)set;
}

}  // namespace

void FarmWebViewHarness::SetUp() {
    useEngineFoldersOfTheTestRun();
    gtk_init();
    fs::create_directories(root.path() / "bin" / "resources" / "web");
    directories.supportDirectories = {root.path() / "share"};
    directories.home = root.path();
    platform = std::make_unique<gtk::GtkPlatform>(root.path() / "bin" / "orvane-ploverly");
    store = std::make_unique<FarmStore>(directories, platform->clock(), platform->workspace());
}

void FarmWebViewHarness::TearDown() {
    host.reset();
    if (window) gtk_window_destroy(GTK_WINDOW(window));
    runUntil([] { return !g_main_context_pending(nullptr); }, 5);
}

void FarmWebViewHarness::servePage(const std::string& name, const std::string& html) {
    const fs::path web = root.path() / "bin" / "resources" / "web";
    if (fs::is_symlink(web)) {
        ADD_FAILURE() << "a page of the test's own would be written into the served folder " << fs::read_symlink(web);
        return;
    }
    const fs::path file = web / name;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream(file, std::ios::binary) << html;
}

void FarmWebViewHarness::serveFolder(const fs::path& folder) {
    const fs::path web = root.path() / "bin" / "resources" / "web";
    std::error_code error;
    fs::remove_all(web, error);
    fs::create_directory_symlink(folder, web, error);
    if (error) ADD_FAILURE() << "cannot serve " << folder << ": " << error.message();
}

void FarmWebViewHarness::storeDocument(const std::optional<std::string>& bytes) {
    std::error_code ignored;
    fs::remove_all(store->documentPath(), ignored);
    if (bytes) std::ofstream(store->documentPath(), std::ios::binary) << *bytes;
}

void FarmWebViewHarness::launch() {
    host = std::make_unique<FarmWebView>(*platform, *store);
    host->onFirstLoad = [this] { ++firstLoads; };
    GtkWidget* view = gtk::gtkWidgetOf(host->webView());
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         if (event == WEBKIT_LOAD_FINISHED) ++static_cast<FarmWebViewHarness*>(self)->navigations;
                     }),
                     this);
    if (!window) window = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), 900, 600);
    gtk_window_set_child(GTK_WINDOW(window), view);
    gtk_window_present(GTK_WINDOW(window));
    host->load();
    ASSERT_TRUE(runUntil([this] { return firstLoads == 1; })) << "the page never finished loading";
}

void FarmWebViewHarness::restart() {
    host.reset();
    firstLoads = 0;
    launch();
}

nlohmann::json FarmWebViewHarness::documentOnDisk() const {
    const auto text = readWholeFile(store->documentPath());
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

nlohmann::json FarmWebViewHarness::inPage(const std::string& body) {
    return test_support::inPage(WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host->webView())), body);
}

bool FarmWebViewHarness::waitForNavigations(int count) {
    return runUntil([this, count] { return navigations >= count; });
}

}  // namespace orvane::test_support
