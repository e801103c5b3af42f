// The app installed by its own install rules into a temporary root, as `make install` does it:
// the files it holds, the desktop's validators on them, and the installed binary started from there.
#include <csignal>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/install/install_support.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_files.h"

namespace orvane::e2e {
namespace {

namespace fs = std::filesystem;
using test_support::writeFile;
using namespace std::chrono_literals;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kPrefix = "/usr/local";
const fs::path kSourceWeb = fs::path(ORVANE_SOURCE_DIR) / "resources" / "web";

class InstalledLayout : public ::testing::Test {
protected:
    void SetUp() override {
        const auto result = installBuild(destdir.path(), kPrefix);
        ASSERT_EQ(result.status, 0) << result.output;
    }

    fs::path installed(const std::string& relative) const {
        return destdir.path() / fs::path(kPrefix).relative_path() / relative;
    }

    test_support::TemporaryFolder destdir;
};

TEST_F(InstalledLayout, HoldsTheBinaryTheResourcesAsRealFilesAndTheDesktopFiles) {
    const auto binary = fs::status(installed("bin/orvane-ploverly"));
    EXPECT_TRUE(fs::is_regular_file(binary));
    EXPECT_NE(binary.permissions() & fs::perms::others_exec, fs::perms::none);

    // build/resources/web is a link into the sources; the install must carry the files.
    auto expected = folderContents(kSourceWeb);
    std::map<std::string, std::string> resources{{"web", "folder"}};
    for (const auto& [name, entry] : expected) resources["web/" + name] = entry;
    resources["Info.json"] = "file " + readWholeFile(fs::path(ORVANE_BUILD_DIR) / "resources" / "Info.json").value_or("");
    EXPECT_EQ(folderContents(installed("share/orvane-ploverly")), resources);

    for (const std::string desktopFile :
         {"applications/com.kestovar.Ploverly.desktop", "icons/hicolor/scalable/apps/com.kestovar.Ploverly.svg",
          "metainfo/com.kestovar.Ploverly.metainfo.xml"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(installed("share/" + desktopFile)))) << desktopFile;
    }
}

TEST_F(InstalledLayout, DesktopEntryAndMetadataPassTheValidatorsAndNameTheInstalledAppAndVersion) {
    const auto desktopEntry = installed("share/applications/com.kestovar.Ploverly.desktop");
    const auto metainfo = installed("share/metainfo/com.kestovar.Ploverly.metainfo.xml");
    const auto entryCheck = runCommand("desktop-file-validate " + shellQuoted(desktopEntry.string()));
    EXPECT_EQ(entryCheck.status, 0) << entryCheck.output;
    const auto metainfoCheck = runCommand("appstreamcli validate --no-net " + shellQuoted(metainfo.string()));
    EXPECT_EQ(metainfoCheck.status, 0) << metainfoCheck.output;

    const auto entry = readWholeFile(desktopEntry).value_or("");
    EXPECT_THAT(entry, HasSubstr("\nName=Orvane Ploverly\n"));
    EXPECT_THAT(entry, HasSubstr("\nExec=orvane-ploverly\n"));
    // The window's WM_CLASS and Wayland app id are the application id (see the run below).
    EXPECT_THAT(entry, HasSubstr("\nStartupWMClass=com.kestovar.Ploverly\n"));
    EXPECT_THAT(entry, HasSubstr("\nIcon=com.kestovar.Ploverly\n"));

    const auto metadata = readWholeFile(metainfo).value_or("");
    ASSERT_FALSE(builtVersion().empty());
    EXPECT_THAT(metadata, HasSubstr("<release version=\"" + builtVersion() + "\""));
    EXPECT_THAT(metadata, HasSubstr("<launchable type=\"desktop-id\">com.kestovar.Ploverly.desktop</launchable>"));
    EXPECT_THAT(metadata, Not(ContainsRegex("@[A-Z_]+@"))) << "a placeholder was left unconfigured";
}

// Stands in for the web application in the installed tree: it fetches one of the installed files
// through the app's scheme and saves it through the bridge, which proves the page was served from
// the installed resources and could talk to the shell.
const std::string kProbePage = R"(<!doctype html><meta charset="utf-8"><title>probe</title><script>
fetch('js/main.js').then((response) => response.text()).then((text) =>
  window.webkit.messageHandlers.orvaneNative.postMessage({action: 'persist', content: text}));
</script>)";

TEST_F(InstalledLayout, TheInstalledAppServesItsInstalledPageAndShowsItsWindowWithNameAndIcon) {
    const auto realIndex = readWholeFile(installed("share/orvane-ploverly/web/index.html"));
    ASSERT_EQ(realIndex, readWholeFile(kSourceWeb / "index.html"));
    writeFile(installed("share/orvane-ploverly/web/index.html"), kProbePage);

    TemporaryHome home;
    // The desktop looks for icons in XDG_DATA_DIRS; /usr/share holds the hicolor theme's index.
    AppProcess app(installed("bin/orvane-ploverly"),
                   home.environment({"XDG_DATA_DIRS=" + installed("share").string() + ":/usr/share"}));
    ASSERT_GT(app.pid(), 0);
    ASSERT_TRUE(eventually([] { return countWindowsTitled(kWindowTitle) == 1; }, 30s)) << "no window appeared; the app " << howItStands(app);
    const auto served = readWholeFile(kSourceWeb / "js" / "main.js");
    ASSERT_TRUE(served.has_value());
    EXPECT_TRUE(eventually([&] { return readWholeFile(home.documentPath()) == served; }, 30s))
        << "the installed page did not save the installed js/main.js";

    const auto windows = windowsTitled(kWindowTitle);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_THAT(windowProperty(windows.front(), "WM_CLASS"),
                HasSubstr("= \"com.kestovar.Ploverly\", \"com.kestovar.Ploverly\""));
    EXPECT_THAT(windowProperty(windows.front(), "_NET_WM_ICON"), HasSubstr("Icon (")) << "the window has no icon";

    app.signal(SIGTERM);
    EXPECT_EQ(app.waitForExit(15s), 0);
}

}  // namespace
}  // namespace orvane::e2e
