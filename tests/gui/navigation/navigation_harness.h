#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "platform/gtk/gtk_platform.h"
#include "store/farm_store.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_workspace.h"
#include "tests/support/temporary_folder.h"
#include "web/farm_web_view.h"

namespace orvane::test_support {

// Save and open panels that the test answers, on a later turn of the main loop as a person
// would; alerts are the real GTK ones.
struct ScriptedPanels : platform::Panels {
    void showSavePanel(const platform::SavePanelOptions& options, platform::Window* parent,
                       std::function<void(std::optional<std::filesystem::path>)> done) override;
    void showOpenPanel(const platform::OpenPanelOptions& options, platform::Window* parent,
                       std::function<void(std::optional<std::vector<std::filesystem::path>>)> done) override;
    void showAlert(const platform::AlertOptions& options, platform::Window* parent,
                   std::function<void(platform::AlertResult)> done) override;

    // The place chosen in the n-th save panel; none (or no entry) cancels it.
    std::vector<std::optional<std::filesystem::path>> saveAnswers;
    std::vector<platform::SavePanelOptions> savePanels;
    gtk::GtkPanels real;
};

// The real GTK platform, but the desktop only records what it is asked to open and the save
// panels are answered by the test.
struct NavigationPlatform : platform::Platform {
    explicit NavigationPlatform(const std::filesystem::path& executable) : real(executable) {}

    platform::Application& application() override { return real.application(); }
    platform::MainQueue& mainQueue() override { return real.mainQueue(); }
    const platform::Clock& clock() override { return real.clock(); }
    platform::Workspace& workspace() override { return desktop; }
    const platform::Directories& directories() override { return real.directories(); }
    platform::Panels& panels() override { return scriptedPanels; }
    const platform::TypeRegistry& typeRegistry() override { return real.typeRegistry(); }
    platform::MenuBarHost& menuBarHost() override { return real.menuBarHost(); }
    platform::AboutPanel& aboutPanel() override { return real.aboutPanel(); }
    platform::PrintOperations& printOperations() override { return real.printOperations(); }
    std::optional<std::filesystem::path> resourcesFolder() override { return real.resourcesFolder(); }
    nlohmann::json infoDictionary() override { return real.infoDictionary(); }
    std::string operatingSystemVersionString() override { return real.operatingSystemVersionString(); }
    platform::Desktop desktopConventions() const override { return real.desktopConventions(); }
    std::unique_ptr<platform::WebView> createWebView(const platform::WebViewConfiguration& configuration,
                                                     platform::WebViewDelegate& delegate) override {
        return real.createWebView(configuration, delegate);
    }
    std::shared_ptr<platform::Window> createWindow(const platform::WindowParameters& parameters) override {
        return real.createWindow(parameters);
    }

    gtk::GtkPlatform real;
    test_support::FakeWorkspace desktop;
    ScriptedPanels scriptedPanels;
};

// The real web host on WebKitGTK, serving a web folder of the test's own under kestovar-farm://.
class NavigationHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of the web application (binary, as given).
    void serveFile(const std::string& relativePath, const std::string& bytes);
    // Makes the host with "index.html" as the page, shows it in a window and waits for the load.
    void launch(const std::string& indexHTML);
    // Runs `script` in the page as a user action would (evaluation counts as one), not waiting.
    void actInPage(const std::string& script);
    // Runs `body` as an async function in the page and returns its JSON value.
    nlohmann::json inPage(const std::string& body);
    // Web views inside any top-level window.
    int webViewCount() const;

    test_support::TemporaryFolder root;
    test_support::FakeDirectories directories;
    std::unique_ptr<NavigationPlatform> platform;
    std::unique_ptr<FarmStore> store;
    std::unique_ptr<FarmWebView> host;
    GtkWidget* window = nullptr;
    int finishedLoads = 0;
};

}  // namespace orvane::test_support
