#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtk/gtk.h>

#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_web_view.h"
#include "store/farm_store.h"
#include "tests/support/fake_directories.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/temporary_folder.h"
#include "web/farm_web_view.h"

namespace orvane::bench {

// What a benchmark of the page in the real host starts from: the engine's own folders in a
// temporary folder of their own (the web process's sandbox cannot take XDG folders under
// /var/tmp), a data folder on a real disk, GTK, the platform, a store, and a window at the
// app's size unless it is not wanted.
class BenchHost {
public:
    explicit BenchHost(bool withWindow = true) {
        ::setenv("XDG_DATA_HOME", (engine.path() / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (engine.path() / "cache").c_str(), 1);
        gtk_init();
        directories.supportDirectories = {data.path()};
        directories.home = data.path();
        platform = std::make_unique<gtk::GtkPlatform>(std::filesystem::canonical("/proc/self/exe"));
        store = std::make_unique<FarmStore>(directories, platform->clock(), platform->workspace());
        if (!withWindow) return;
        window = gtk_window_new();
        gtk_window_set_default_size(GTK_WINDOW(window), 1320, 860);
        gtk_window_present(GTK_WINDOW(window));
    }

    // The real host over the store, shown in the window, with its first load waited for; null
    // when the page (the resources/web beside the benchmark) never loads.
    std::unique_ptr<FarmWebView> loadFarmWebView() {
        auto host = std::make_unique<FarmWebView>(*platform, *store);
        bool loaded = false;
        host->onFirstLoad = [&loaded] { loaded = true; };
        gtk_window_set_child(GTK_WINDOW(window), gtk::gtkWidgetOf(host->webView()));
        host->load();
        const bool ready = test_support::runUntil([&] { return loaded; });
        host->onFirstLoad = nullptr;
        return ready ? std::move(host) : nullptr;
    }

    test_support::TemporaryFolder engine;
    test_support::TemporaryFolder data{std::filesystem::path("/var/tmp")};
    test_support::FakeDirectories directories;
    std::unique_ptr<gtk::GtkPlatform> platform;
    std::unique_ptr<FarmStore> store;
    GtkWidget* window = nullptr;  // the benchmark destroys it
};

}  // namespace orvane::bench
