// The host's delegate duties, through FarmWebView on the fake platform: the policies reach the
// desktop, and downloads and page dialogs reach the panels, on the window while it exists.
#include <fstream>

#include <gtest/gtest.h>

#include "store/farm_store.h"
#include "store/whole_file.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temporary_folder.h"
#include "web/farm_web_view.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using platform::NavigationPolicy;
using platform::ResponsePolicy;

class HostDelegateTest : public ::testing::Test {
protected:
    HostDelegateTest() {
        platform.folders.supportDirectories = {home.path() / "share"};
        platform.folders.home = home.path();
        platform.resources = home.path() / "resources";
        fs::create_directories(home.path() / "resources" / "web" / "files");
        std::ofstream(home.path() / "resources" / "web" / "files" / "herd.csv", std::ios::binary) << "tag\n7\n";
        store = std::make_unique<FarmStore>(platform.folders, platform.wallClock, platform.desktop);
        host = std::make_unique<FarmWebView>(platform, *store);
        window = platform.createWindow({});
        host->window = window;
    }

    platform::WebViewDelegate& delegate() { return platform.webView().delegate; }

    test_support::TemporaryFolder home;
    test_support::FakePlatform platform;
    std::unique_ptr<FarmStore> store;
    std::unique_ptr<FarmWebView> host;
    std::shared_ptr<platform::Window> window;
};

TEST_F(HostDelegateTest, NavigationsAndNewWindowsOpenExternalURLsThroughTheWorkspace) {
    EXPECT_EQ(delegate().decidePolicyForNavigationAction({false, "kestovar-farm://app/index.html"}),
              NavigationPolicy::Allow);
    EXPECT_EQ(delegate().decidePolicyForNavigationAction({false, "HTTPS://Example.com/A", true}),
              NavigationPolicy::Cancel);
    EXPECT_EQ(delegate().decidePolicyForNavigationAction({false, "https://example.com/scripted", false}),
              NavigationPolicy::Cancel);
    EXPECT_EQ(delegate().decidePolicyForNavigationAction({false, "tel:+4412", true}), NavigationPolicy::Cancel);
    EXPECT_EQ(delegate().decidePolicyForNavigationAction({false, "file:///etc/passwd"}), NavigationPolicy::Cancel);
    EXPECT_EQ(delegate().decidePolicyForNavigationAction({true, "kestovar-farm://app/files/herd.csv"}),
              NavigationPolicy::Download);
    delegate().requestNewWindow({"mailto:vet@example.com", true});
    delegate().requestNewWindow({"mailto:vet@example.com?body=scripted", false});
    delegate().requestNewWindow({"tel:+4412", true});
    delegate().requestNewWindow({std::nullopt});
    EXPECT_EQ(delegate().decidePolicyForNavigationResponse({false, "kestovar-farm://app/a.zip"}),
              ResponsePolicy::Download);
    EXPECT_EQ(delegate().decidePolicyForNavigationResponse({true, "kestovar-farm://app/index.html"}),
              ResponsePolicy::Allow);

    EXPECT_EQ(platform.desktop.openedURLs,
              (std::vector<std::string>{"HTTPS://Example.com/A", "tel:+4412", "mailto:vet@example.com"}));
}

TEST_F(HostDelegateTest, PanelsAreModalOnTheWindowWhileItExistsExceptThePrompt) {
    delegate().decideDownloadDestination("a.pdf", [](auto) {});
    delegate().alert("hi", [] {});
    delegate().confirm("sure?", [](bool) {});
    delegate().prompt("name?", std::nullopt, [](auto) {});
    delegate().chooseFiles(false, [](auto) {});
    auto& panels = platform.panelsDouble;
    EXPECT_EQ(panels.saveRequests.at(0).parent, window.get());
    EXPECT_EQ(panels.alertRequests.at(0).parent, window.get());
    EXPECT_EQ(panels.alertRequests.at(1).parent, window.get());
    EXPECT_EQ(panels.alertRequests.at(2).parent, nullptr);
    EXPECT_EQ(panels.openRequests.at(0).parent, window.get());

    window.reset();
    platform.windows.clear();  // the window is gone: the host's weak reference reads as none
    delegate().decideDownloadDestination("b.pdf", [](auto) {});
    delegate().alert("hi", [] {});
    delegate().chooseFiles(true, [](auto) {});
    EXPECT_EQ(panels.saveRequests.at(1).parent, nullptr);
    EXPECT_EQ(panels.alertRequests.at(3).parent, nullptr);
    EXPECT_EQ(panels.openRequests.at(1).parent, nullptr);
}

TEST_F(HostDelegateTest, DownloadFromTheOwnSchemeIsServedFromTheWebFolder) {
    delegate().downloadFromOwnScheme({"kestovar-farm://app/files/herd.csv", std::nullopt});
    ASSERT_EQ(platform.panelsDouble.saveRequests.size(), 1u);
    EXPECT_EQ(platform.panelsDouble.saveRequests[0].options.nameFieldStringValue, "herd.csv");
    const fs::path target = home.path() / "herd copy.csv";
    platform.panelsDouble.chooseSaveLocation(0, target);
    EXPECT_EQ(readWholeFile(target), "tag\n7\n");
}

}  // namespace
}  // namespace orvane
