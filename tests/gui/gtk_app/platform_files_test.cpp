/*
 * Checks what the GTK platform object reads from the file system and the system itself: the
 * resources folder, the info dictionary, the name of the operating system and the user's data
 * folders. The file tests build a throwaway tree, hand the platform the path of an executable
 * inside it, and compare what it finds. The directory tests rely instead on the XDG variables that
 * the test environment set before main.
 */
#include <sys/utsname.h>

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/os_version.h"
#include "tests/gui/gtk_app/test_environment.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;

// Owns a uniquely named folder under /tmp and deletes it with its contents when it goes out of
// scope. Paths given to folder and file are relative to that root, and missing parent folders are
// created on the way.
class TemporaryTree {
public:
    TemporaryTree() {
        char pattern[] = "/tmp/orvane-layout-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        root_ = mkdtemp(pattern);
    }
    ~TemporaryTree() {
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }
    void folder(const fs::path& relative) const { fs::create_directories(root_ / relative); }
    void file(const fs::path& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << text;
    }

private:
    fs::path root_;
};

TEST(GtkPlatform, FindsTheResourcesBesideTheExecutableElseInTheInstalledShareFolder) {
    struct Layout {
        const char* name;
        std::vector<const char*> folders;
        std::vector<const char*> files;
        // Empty when no resources folder should be found.
        std::optional<const char*> expected;  // relative to the root
    };
    const std::vector<Layout> layouts = {
        {"build tree", {"bin/resources"}, {}, "bin/resources"},
        {"installed", {"share/orvane-ploverly"}, {}, "share/orvane-ploverly"},
        {"both: the build tree wins", {"bin/resources", "share/orvane-ploverly"}, {}, "bin/resources"},
        {"neither", {"share/other"}, {}, std::nullopt},
        {"a file is no folder", {}, {"bin/resources", "share/orvane-ploverly"}, std::nullopt},
    };
    for (const auto& layout : layouts) {
        // A fresh tree for every layout, so folders made for one case cannot satisfy the next.
        TemporaryTree tree;
        tree.file("bin/orvane-ploverly", "");
        for (const char* folder : layout.folders) tree.folder(folder);
        for (const char* file : layout.files) tree.file(file, "");
        gtk::GtkPlatform platform(tree.root() / "bin" / "orvane-ploverly");
        std::optional<fs::path> expected;
        if (layout.expected) expected = tree.root() / *layout.expected;
        EXPECT_EQ(platform.resourcesFolder(), expected) << layout.name;
    }
}

TEST(GtkPlatform, ReadsTheInfoDictionaryAnewOnEveryCallAndGivesNullWhenItCannot) {
    TemporaryTree tree;
    tree.folder("bin/resources");
    // One platform object serves all the rewrites of the file below, so a dictionary cached from
    // the first read would fail the 4.2 check.
    gtk::GtkPlatform platform(tree.root() / "bin" / "orvane-ploverly");
    const fs::path info = "bin/resources/Info.json";

    EXPECT_TRUE(platform.infoDictionary().is_null()) << "missing";
    tree.file(info, R"({"CFBundleShortVersionString": "4.1", "CFBundleVersion": "7"})");
    EXPECT_EQ(platform.infoDictionary(), (nlohmann::json{{"CFBundleShortVersionString", "4.1"}, {"CFBundleVersion", "7"}}));
    tree.file(info, R"({"CFBundleShortVersionString": "4.2"})");
    EXPECT_EQ(platform.infoDictionary()["CFBundleShortVersionString"], "4.2");
    // The second text, [1, 2], is valid JSON but an array: it gives null too, because the
    // dictionary has to be an object.
    for (const char* unreadable : {R"({"CFBundleShortVersionString": )", "[1, 2]", "", "\xff\xfe"}) {
        tree.file(info, unreadable);
        EXPECT_TRUE(platform.infoDictionary().is_null()) << unreadable;
    }

    TemporaryTree empty;
    EXPECT_TRUE(gtk::GtkPlatform(empty.root() / "orvane-ploverly").infoDictionary().is_null()) << "no resources folder";
}

TEST(OperatingSystemVersion, NamesTheDistributionAndTheKernel) {
    struct Case {
        const char* osRelease;
        const char* expected;
    };
    // PRETTY_NAME wins where it is present; otherwise NAME and VERSION are joined by a space, or
    // NAME stands alone. Single and double quotes are stripped and backslash escapes resolved, so
    // \"hi\" in the file becomes "hi" and a doubled backslash becomes one. With no name at all,
    // just the kernel part remains.
    const std::vector<Case> cases = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm), Linux 6.1.0"},
        {"# comment\nNAME=Fedora\nVERSION='39 (Workstation Edition)'\n", "Fedora 39 (Workstation Edition), Linux 6.1.0"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\o/\"\n", R"(Say "hi" \o/, Linux 6.1.0)"},
        {"NAME=Arch Linux\n", "Arch Linux, Linux 6.1.0"},
        {"garbage without equals\n", "Linux 6.1.0"},
        {"", "Linux 6.1.0"},
    };
    for (const auto& [osRelease, expected] : cases) {
        EXPECT_EQ(gtk::operatingSystemVersion(osRelease, "6.1.0"), expected) << osRelease;
    }

    struct utsname system {};
    ASSERT_EQ(uname(&system), 0);
    const std::string running = gtk::GtkPlatform().operatingSystemVersionString();
    // The pattern demands some text before the comma, so the machine running the test must itself
    // name its distribution.
    EXPECT_TRUE(std::regex_match(running, std::regex(".+, Linux [^ ]+"))) << running;
    EXPECT_TRUE(running.ends_with(std::string(", Linux ") + system.release)) << running;
}

TEST(XdgDirectories, TheUserDataFolderStandsForApplicationSupport) {
    gtk::GtkPlatform platform;
    EXPECT_EQ(platform.directories().applicationSupportDirectories(),
              std::vector<fs::path>{TestEnvironment::get().dataHome});
}

// What XDG_DATA_HOME means when it is not set.
TEST(XdgDirectories, TheConventionalDataFolderIsTheHomesLocalShare) {
    gtk::GtkPlatform platform;
    const auto& directories = platform.directories();
    // XDG_DATA_HOME points to the temporary data folder in this process, and still the answer is
    // the folder under the home directory: the conventional folder does not follow the variable.
    EXPECT_EQ(directories.conventionalApplicationSupportDirectory(), directories.homeDirectory() / ".local" / "share");
}

}  // namespace
}  // namespace orvane::test_support
