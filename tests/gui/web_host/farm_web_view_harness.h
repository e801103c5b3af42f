#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "platform/gtk/gtk_platform.h"
#include "store/farm_store.h"
#include "tests/support/fake_directories.h"
#include "tests/support/temporary_folder.h"
#include "web/farm_web_view.h"

namespace orvane::test_support {

// The real web host on the real GTK platform and WebKitGTK, serving a web folder of the test's
// own under kestovar-farm://, with a store in a temporary folder.
class FarmWebViewHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of the web application (its folders made as needed).
    void servePage(const std::string& name, const std::string& html);
    // Serves a whole existing folder (the real web application, for example) in place of the
    // test's own files; call before launch().
    void serveFolder(const std::filesystem::path& folder);
    // Writes the stored farm document before the host is made; none leaves no document.
    void storeDocument(const std::optional<std::string>& bytes);

    // Makes the host, shows its view in a window, loads the page and waits for the first load.
    void launch();
    // A new host over the same store folder, as at the next start of the app.
    void restart();

    // The stored farm document as it is on disk; null when there is none or it is not JSON.
    nlohmann::json documentOnDisk() const;

    // Runs `body` as an async function in the page and returns its JSON value; a rejection or
    // exception comes back as {"rejected": message}.
    nlohmann::json inPage(const std::string& body);

    // Waits until the view has finished `count` navigations in all.
    bool waitForNavigations(int count);

    test_support::TemporaryFolder root;
    test_support::FakeDirectories directories;
    std::unique_ptr<gtk::GtkPlatform> platform;
    std::unique_ptr<FarmStore> store;
    std::unique_ptr<FarmWebView> host;
    GtkWidget* window = nullptr;
    int firstLoads = 0;
    int navigations = 0;
};

}  // namespace orvane::test_support
