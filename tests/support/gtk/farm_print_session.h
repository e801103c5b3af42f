#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"
#include "print/print_job.h"
#include "store/farm_store.h"
#include "tests/support/command_output.h"
#include "tests/support/fake_directories.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/gtk/print_session.h"
#include "web/farm_web_view.h"

// The farm application in a print session: the real host with the real print job on the
// session's window, over a store in the session's folder. For GUI tests that print what the page
// builds, which need the session's own application and main loop.
namespace orvane::test_support {

// What a test drives while the application runs.
struct FarmInPrintSession {
    gtk::GtkPlatform& platform;
    FarmStore& store;
    FarmWebView& host;
    WebKitWebView* view;

    // Waits for the print the page has asked for to start and then to end.
    ::testing::AssertionResult printEnds() {
        if (!runUntil([&] { return host.printJob() != nullptr; }, 30))
            return ::testing::AssertionFailure() << "the page did not ask to print";
        if (!runUntil([&] { return host.printJob() == nullptr; }, 60))
            return ::testing::AssertionFailure() << "the print never ended";
        return ::testing::AssertionSuccess();
    }
};

// Serves `webFolder` (the farm application) in `session`, stores `document` and runs `body` once
// the page has first loaded; a page that never loads fails the test instead.
inline void runFarmInPrintSession(PrintSession& session, const std::filesystem::path& webFolder,
                                  const std::string& document,
                                  const std::function<void(FarmInPrintSession&)>& body) {
    std::error_code error;
    std::filesystem::remove_all(session.webFolder(), error);
    std::filesystem::create_directory_symlink(webFolder, session.webFolder(), error);
    ASSERT_FALSE(error) << error.message();

    session.run([&](gtk::GtkPlatform& platform, const std::shared_ptr<gtk::GtkMainWindow>& window) {
        FakeDirectories directories;
        directories.supportDirectories = {session.root() / "share"};
        directories.home = session.root();
        FarmStore store(directories, platform.clock(), platform.workspace());
        std::ofstream(store.documentPath(), std::ios::binary) << document;

        FarmWebView host(platform, store, PrintJob::factory(platform));
        host.window = window;
        bool loaded = false;
        host.onFirstLoad = [&] { loaded = true; };
        window->setContentWebView(host.webView());
        host.load();
        ASSERT_TRUE(runUntil([&] { return loaded; }, 60)) << "the page never loaded";
        FarmInPrintSession farm{platform, store, host, WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host.webView()))};
        body(farm);
    });
}

// The text of a printed PDF. Cells wrap on paper: the text is read cell by cell, its line breaks
// as spaces.
inline std::string pdfText(const std::filesystem::path& pdf) {
    std::string text = commandOutput("pdftotext '" + pdf.string() + "' - 2>/dev/null");
    std::replace(text.begin(), text.end(), '\n', ' ');
    // The fonts set "ffi" and the like as one glyph, which comes back as one character.
    for (const auto& [ligature, letters] : {std::pair{"\uFB03", "ffi"}, {"\uFB01", "fi"}, {"\uFB02", "fl"},
                                            {"\uFB00", "ff"}, {"\uFB04", "ffl"}}) {
        for (std::size_t at; (at = text.find(ligature)) != std::string::npos;) {
            text.replace(at, std::strlen(ligature), letters);
        }
    }
    return text;
}

}  // namespace orvane::test_support
