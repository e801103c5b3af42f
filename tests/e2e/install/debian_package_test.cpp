// The Debian package that `make package` builds: what it holds and depends on, and, where the test
// may install packages (root), installing it, starting the app from /usr/bin and removing it again
// without touching a farm's data.
#include <csignal>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/install/install_support.h"
#include "tests/support/temporary_folder.h"

namespace orvane::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

// Goes into the dpkg command lines unquoted, so it must stay free of characters the shell would
// interpret. The installed paths further down spell the same name out and have to change with it.
const std::string kPackage = "orvane-ploverly";

// Reads one control field of the package file. `name` is not quoted for the shell, so it has to be
// a plain field name such as "Version". The newline after the value is stripped, so "1.2.0\n"
// compares equal to "1.2.0".
std::string field(const fs::path& deb, const std::string& name) {
    auto value = runCommand("dpkg-deb --field " + shellQuoted(deb.string()) + " " + name).output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// A newline at the very end adds no empty last entry: "a\nb\n" gives two lines and an empty text
// gives none. A blank line in the middle is kept as an empty string.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

// The package's state in dpkg's database ("install ok installed"), empty when dpkg does not know it.
std::string packageStatus() {
    // The single quotes keep the shell from expanding ${Status} itself; dpkg-query has to receive
    // it literally.
    const auto result = runCommand("dpkg-query --show --showformat='${Status}' " + kPackage + " 2>/dev/null");
    return result.status == 0 ? result.output : std::string();
}

// A package that was removed but left its configuration behind ("deinstall ok config-files")
// counts as known. An entry that dpkg merely remembers ("unknown ok not-installed") does not.
bool packageKnown() {
    const auto status = packageStatus();
    return !status.empty() && status.find("not-installed") == std::string::npos;
}

// Builds the package once and shares it among the suite's tests through the static members, which
// the tests only read.
class DebianPackage : public ::testing::Test {
protected:
    // Makes no assertion of its own: when cpack fails, deb_ stays empty and SetUp() fails each
    // test with cpack's output.
    static void SetUpTestSuite() {
        output_ = new test_support::TemporaryFolder;
        build_ = runCommand(shellQuoted(ORVANE_CPACK) + " -G DEB --config " +
                            shellQuoted(std::string(ORVANE_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
                            shellQuoted(output_->path().string()));
        // CPack's configuration chooses the file name, so the package is found by its extension in
        // a folder that starts out for this build alone.
        for (const auto& entry : fs::directory_iterator(output_->path())) {
            if (entry.path().extension() == ".deb") deb_ = entry.path();
        }
    }
    // deb_ points into this folder, so the folder has to last until the suite's last test is over.
    static void TearDownTestSuite() {
        delete output_;
        output_ = nullptr;
    }
    // A fatal failure in SetUp() keeps GoogleTest from running the test body, so the tests can use
    // deb_ without checking it.
    void SetUp() override { ASSERT_FALSE(deb_.empty()) << "cpack made no .deb:\n" << build_.output; }

    static inline test_support::TemporaryFolder* output_ = nullptr;
    static inline CommandResult build_;
    static inline fs::path deb_;
};

TEST_F(DebianPackage, HoldsTheInstalledLayoutWithTheVersionAndTheLinkedLibrariesAsDependencies) {
    EXPECT_EQ(field(deb_, "Package"), kPackage);
    // builtVersion() is empty when the version cannot be read; without this check an empty Version
    // field would match it.
    ASSERT_FALSE(builtVersion().empty());
    EXPECT_EQ(field(deb_, "Version"), builtVersion());
    const auto depends = field(deb_, "Depends");
    // These are only the stable beginnings of package names, since the rest varies between
    // distribution releases: "libicu" matches "libicu72" as well as "libicu74".
    for (const char* library : {"libwebkitgtk-6.0-", "libgtk-4-", "libicu"}) {
        EXPECT_THAT(depends, HasSubstr(library)) << "Depends: " << depends;
    }

    // "-rwxr-xr-x root/root 123 2024-01-01 00:00 ./usr/bin/orvane-ploverly", one line per entry.
    std::map<std::string, std::string> entries;
    for (const auto& line : lines(runCommand("dpkg-deb --contents " + shellQuoted(deb_.string())).output)) {
        std::istringstream words(line);
        std::string mode, owner, size, date, time, path;
        // Reading by words ends the path at the first space. The sample line above becomes
        // "-rwxr-xr-x root/root" under the key "./usr/bin/orvane-ploverly"; size and time are read
        // only to get past them.
        words >> mode >> owner >> size >> date >> time >> path;
        std::string& entry = entries[path];
        entry = mode;
        entry.append(" ").append(owner);
        // The build tree reaches the web files through a link into the sources, and such a link
        // would lead nowhere on a user's machine.
        EXPECT_NE(mode.front(), 'l') << "a link in the package: " << line;
    }
    // Entries that are required, not the full list: others in the package do not fail the test.
    const std::map<std::string, std::string> expected{
        {"./usr/bin/orvane-ploverly", "-rwxr-xr-x root/root"},
        {"./usr/share/orvane-ploverly/Info.json", "-rw-r--r-- root/root"},
        {"./usr/share/orvane-ploverly/web/", "drwxr-xr-x root/root"},
        {"./usr/share/orvane-ploverly/web/index.html", "-rw-r--r-- root/root"},
        {"./usr/share/applications/com.kestovar.Ploverly.desktop", "-rw-r--r-- root/root"},
        {"./usr/share/icons/hicolor/scalable/apps/com.kestovar.Ploverly.svg", "-rw-r--r-- root/root"},
        {"./usr/share/metainfo/com.kestovar.Ploverly.metainfo.xml", "-rw-r--r-- root/root"},
    };
    for (const auto& [path, modeAndOwner] : expected) {
        // Indexing adds an empty string for a path the package lacks, so a missing file fails here
        // as "" against its expected mode and owner.
        EXPECT_EQ(entries[path], modeAndOwner) << path;
    }

    // No maintainer scripts: nothing runs at install or removal that could reach a user's data.
    const auto control = runCommand("dpkg-deb --ctrl-tarfile " + shellQuoted(deb_.string()) + " | tar -t");
    ASSERT_EQ(control.status, 0) << control.output;
    const auto members = lines(control.output);
    // The comparison is exact but ignores order, so an added "./postinst" or "./prerm" fails it.
    EXPECT_EQ(std::set<std::string>(members.begin(), members.end()),
              (std::set<std::string>{"./control", "./md5sums"}));
}

// Removes the package whatever happened in the test, so that no failure leaves it installed.
class InstalledPackage {
public:
    // Only records dpkg's outcome, because GoogleTest's fatal assertions cannot be used in a
    // constructor; the test checks result() itself.
    explicit InstalledPackage(const fs::path& deb) : result_(runCommand("dpkg --install " + shellQuoted(deb.string()))) {}
    // Asks dpkg first because the test may already have removed the package. An installation that
    // stopped halfway is known to dpkg too and is purged as well.
    ~InstalledPackage() {
        if (packageKnown()) runCommand("dpkg --purge " + kPackage);
    }
    // A copy's destructor would purge the package while the original still stands for it.
    InstalledPackage(const InstalledPackage&) = delete;
    InstalledPackage& operator=(const InstalledPackage&) = delete;

    const CommandResult& result() const { return result_; }

private:
    CommandResult result_;
};

TEST_F(DebianPackage, InstallsStartsFromUsrBinAndIsRemovedLeavingEveryDataFolderByteForByte) {
    if (::geteuid() != 0) GTEST_SKIP() << "installing a package with dpkg needs root";
    // The skips must come before the InstalledPackage below is made, since its destructor would
    // purge a package that this test had not installed.
    if (packageKnown()) GTEST_SKIP() << kPackage << " is installed on this machine; the test would replace it";
    // symlink_status() looks at the link itself, so a dangling link counts as existing too.
    if (fs::exists(fs::symlink_status("/usr/bin/orvane-ploverly"))) {
        GTEST_SKIP() << "/usr/bin/orvane-ploverly exists, not from the package; the test would overwrite it";
    }

    // Two data folders are watched: this one exists before the installation and the app never runs
    // on it, while `home` below gets its folder from the installed app.
    TemporaryHome madeBefore;
    writeUsedDataFolder(madeBefore.dataFolder());
    const auto beforeContents = folderContents(madeBefore.dataFolder());

    InstalledPackage package(deb_);
    ASSERT_EQ(package.result().status, 0) << package.result().output;
    EXPECT_EQ(folderContents(madeBefore.dataFolder()), beforeContents) << "installing changed a data folder";

    TemporaryHome home;
    {
        // The inner block ends this object's life before the package is removed from under the
        // program.
        AppProcess app("/usr/bin/orvane-ploverly", home.environment());
        ASSERT_GT(app.pid(), 0);
        ASSERT_TRUE(eventually([] { return countWindowsTitled(kWindowTitle) == 1; }, 30s)) << "no window appeared; the app " << howItStands(app);
        // The test wrote nothing into `home`, so this folder shows that the app started there and
        // set up its data.
        EXPECT_TRUE(fs::is_directory(home.dataFolder() / "Safety Snapshots"));
        // The icon comes through the system's icon theme, whose cache the package's install refreshed.
        const auto windows = windowsTitled(kWindowTitle);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_THAT(windowProperty(windows.front(), "_NET_WM_ICON"), HasSubstr("Icon (")) << "the window has no icon";
        // Waiting for the exit matters for the listing after the block: a running app could still
        // write and make the later comparison fail.
        app.signal(SIGTERM);
        ASSERT_EQ(app.waitForExit(15s), 0);
    }
    const auto afterRun = folderContents(home.dataFolder());

    // The ordinary removal, not the purge that the destructor uses, is what must leave the data
    // alone.
    const auto removal = runCommand("dpkg --remove " + kPackage);
    ASSERT_EQ(removal.status, 0) << removal.output;
    EXPECT_FALSE(fs::exists(fs::symlink_status("/usr/bin/orvane-ploverly")));
    // dpkg leaves a directory that still holds foreign files, so this also shows that the run put
    // nothing there.
    EXPECT_FALSE(fs::exists(fs::symlink_status("/usr/share/orvane-ploverly")));
    EXPECT_EQ(folderContents(madeBefore.dataFolder()), beforeContents) << "removing changed a data folder";
    EXPECT_EQ(folderContents(home.dataFolder()), afterRun) << "removing changed the data folder the app made";
}

}  // namespace
}  // namespace orvane::e2e
