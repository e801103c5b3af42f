/*
 * Bundles the single doubles into one platform that code under test can be given. The accessors
 * hand out the same member objects on each call, so a test sets them up and inspects them
 * directly. Web views and windows are created on demand and remembered in order of creation.
 * Several doubles write to one shared log, which shows the order of calls across them.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "tests/support/call_log.h"
#include "tests/support/fake_about_panel.h"
#include "tests/support/fake_application.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_main_queue.h"
#include "tests/support/fake_menu_bar_host.h"
#include "tests/support/fake_panels.h"
#include "tests/support/fake_print_operations.h"
#include "tests/support/fake_type_registry.h"
#include "tests/support/fake_web_view.h"
#include "tests/support/fake_window.h"
#include "tests/support/fake_workspace.h"

namespace orvane::test_support {

// The whole platform as recording doubles with a virtual clock: the core runs on it as on the
// real backend, and the test plays the engine's and the user's side.
class FakePlatform : public platform::Platform {
public:
    platform::Application& application() override { return app; }
    platform::MainQueue& mainQueue() override { return queue; }
    const platform::Clock& clock() override { return wallClock; }
    platform::Workspace& workspace() override { return desktop; }
    const platform::Directories& directories() override { return folders; }
    platform::Panels& panels() override { return panelsDouble; }
    const platform::TypeRegistry& typeRegistry() override { return types; }
    platform::MenuBarHost& menuBarHost() override { return menuBar; }
    platform::AboutPanel& aboutPanel() override { return about; }
    platform::PrintOperations& printOperations() override { return printing; }
    std::optional<std::filesystem::path> resourcesFolder() override { return resources; }
    nlohmann::json infoDictionary() override { return info; }
    std::string operatingSystemVersionString() override { return osVersion; }
    platform::Desktop desktopConventions() const override { return conventions; }

    std::unique_ptr<platform::WebView> createWebView(const platform::WebViewConfiguration& configuration,
                                                     platform::WebViewDelegate& delegate) override {
        log.add("platform.createWebView");
        auto view = std::make_unique<FakeWebView>(configuration, delegate, log);
        // Only a plain pointer is kept, as the caller becomes the owner. webView() may be used
        // only while that owner keeps the view alive.
        webViews.push_back(view.get());
        return view;
    }
    std::shared_ptr<platform::Window> createWindow(const platform::WindowParameters& parameters) override {
        log.add("platform.createWindow");
        auto window = std::make_shared<FakeWindow>(parameters, log);
        // Here the ownership is shared, so a window can still be inspected after the code under
        // test has let go of it.
        windows.push_back(window);
        return window;
    }

    // Without an index, the first one created; at() throws if there is none yet.
    FakeWebView& webView(size_t index = 0) { return *webViews.at(index); }
    FakeWindow& window(size_t index = 0) { return *windows.at(index); }

    // Must stay ahead of the doubles that take it: members are built in this order and destroyed
    // in reverse, so the log outlives the references to it.
    CallLog log;
    FakeApplication app{log};
    // Keeps its own virtual time: advancing the queue by 5 s leaves wallClock where it was, so a
    // test that needs both must move both.
    FakeMainQueue queue;
    FakeClock wallClock;
    FakeWorkspace desktop;
    FakeDirectories folders;
    // Its log pointer starts as null, so panels are missing from `log` until a test sets
    // panelsDouble.log.
    FakePanels panelsDouble;
    FakeTypeRegistry types;
    FakeMenuBarHost menuBar{log};
    FakeAboutPanel about{log};
    FakePrintOperations printing{log};
    std::optional<std::filesystem::path> resources = std::filesystem::path("/opt/ploverly/resources");
    // Starts as JSON null, not as an empty object, until a test fills it.
    nlohmann::json info;
    std::string osVersion = "Debian GNU/Linux 12 (bookworm), Linux 6.1.0";
    platform::Desktop conventions = platform::Desktop::Linux;
    std::vector<FakeWebView*> webViews;  // owned by the code under test
    std::vector<std::shared_ptr<FakeWindow>> windows;
};

}  // namespace orvane::test_support
