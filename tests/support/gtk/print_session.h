#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtk/gtk.h>
#include <unistd.h>

#include "platform/application.h"
#include "platform/gtk/gtk_application_host.h"
#include "platform/gtk/gtk_main_window.h"
#include "platform/gtk/gtk_platform.h"
#include "tests/support/command_output.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/temporary_folder.h"

// The real GTK platform and WebKitGTK for printing: a started application of the test's own,
// its main window, and a web folder of the test's own under kestovar-farm://app/.
namespace orvane::test_support {

class PrintSession {
public:
    // The engine's own data and caches, and the window's state file, stay in a temporary folder.
    PrintSession() {
        static test_support::TemporaryFolder engineFolders;
        ::setenv("XDG_DATA_HOME", (engineFolders.path() / "data").c_str(), 0);
        ::setenv("XDG_CACHE_HOME", (engineFolders.path() / "cache").c_str(), 0);
        ::setenv("XDG_STATE_HOME", (engineFolders.path() / "state").c_str(), 0);
        std::filesystem::create_directories(webFolder());
    }

    std::filesystem::path root() const { return root_.path(); }
    std::filesystem::path webFolder() const { return root_.path() / "bin" / "resources" / "web"; }

    void serveFile(const std::string& relativePath, const std::string& text) const {
        std::ofstream(webFolder() / relativePath, std::ios::binary) << text;
    }

    // Runs `body` with the platform and a shown main window inside a started application of
    // the session's own (an id of its own, so that tests side by side stay apart).
    void run(const std::function<void(gtk::GtkPlatform&, const std::shared_ptr<gtk::GtkMainWindow>&)>& body) {
        static int count = 0;
        const std::string id = "com.kestovar.PloverlyPrintTest.p" + std::to_string(::getpid()) + "n" +
                               std::to_string(++count);
        gtk::GtkApplicationHost host(id);
        Launch launch;
        launch.body = [&] {
            gtk::GtkPlatform platform(root_.path() / "bin" / "orvane-ploverly");
            platform::WindowParameters parameters;
            parameters.contentSize = {1000, 700};
            auto window = std::make_shared<gtk::GtkMainWindow>(host, parameters,
                                                               gtk::WindowStateFile(root_.path() / "state.ini"));
            window->present();
            body(platform, window);
            window.reset();
            runUntil([] { return !g_main_context_pending(nullptr); }, 5);
            g_application_quit(G_APPLICATION(host.gtkApplication()));
        };
        host.run(launch);
    }

private:
    struct Launch : platform::ApplicationDelegate {
        std::function<void()> body;
        void didLaunch() override { body(); }
        bool reopen(bool) override { return true; }
        bool mayQuitWhenLastWindowCloses() override { return false; }
        platform::TerminateReply mayQuit() override { return platform::TerminateReply::Now; }
    };

    test_support::TemporaryFolder root_;
};

}  // namespace orvane::test_support
