/*
 * Starts downloads from the page by links, by navigation and from blobs, then checks the bytes
 * that reach the disk and the name proposed in the save panel. A test scripts the panel's answers
 * in saveAnswers before the download starts, and panels() lists what the panel was asked.
 * Downloads finish some time after the click, so tests wait with landed() or runUntil before they
 * look at the results.
 */
#include <fstream>

#include "store/whole_file.h"
#include "tests/gui/navigation/navigation_harness.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

template <size_t N>
std::string bytesOf(const char (&literal)[N]) {
    // N counts the literal's closing zero, which is dropped. Zero bytes inside are kept:
    // "PK\x03\x04\0\0 binary\xFF" gives 14 bytes, where a plain const char* conversion would stop
    // after 4.
    return std::string(literal, N - 1);
}

class DownloadsGui : public NavigationHarness {
protected:
    void SetUp() override {
        NavigationHarness::SetUp();
        // The folder has to exist before a test puts an older file into it.
        fs::create_directories(saved);
    }

    // Waits until `path` holds exactly `bytes`.
    bool landed(const fs::path& path, const std::string& bytes) {
        // Compares the full contents, so a file that is only partly written keeps the wait going.
        return runUntil([&] { return readWholeFile(path) == bytes; });
    }
    const std::vector<platform::SavePanelOptions>& panels() const { return platform->scriptedPanels.savePanels; }

    fs::path saved = root.path() / "Saved";
};

TEST_F(DownloadsGui, DownloadLinksIntoTheOwnSchemeAreSavedByTheShellWithThePagesName) {
    const std::string herd = "tag,breed\n7,Texel \xE2\x9C\x93\n";
    const std::string tags = bytesOf("PK\x03\x04\0\0 binary\xFF");
    serveFile("files/herd list.csv", herd);
    serveFile("files/tags.xlsx", tags);
    // The answers are used in the order of the clicks below, one for each panel.
    platform->scriptedPanels.saveAnswers = {saved / "one.csv", saved / "two.csv", saved / "three.xlsx"};
    launch(R"html(<!doctype html><body>
<a id="named" href="files/herd%20list.csv" download="Herd ✓.csv">named</a>
<a id="unnamed" href="files/herd%20list.csv" download>unnamed</a>
<script>
// The usual way of a script: add a link, click it, take it away at once.
window.clickTemporaryLink = () => {
  const link = Object.assign(document.createElement('a'), {href: 'files/tags.xlsx', download: 'Tags 2024.xlsx'});
  document.body.append(link);
  link.click();
  link.remove();
};
window.stayed = 'here';
</script></body>)html");

    actInPage("document.getElementById('named').click()");
    // Waiting for each file before the next click keeps panels and answers matched to their links.
    ASSERT_TRUE(landed(saved / "one.csv", herd));
    actInPage("document.getElementById('unnamed').click()");
    ASSERT_TRUE(landed(saved / "two.csv", herd));
    actInPage("clickTemporaryLink()");
    ASSERT_TRUE(landed(saved / "three.xlsx", tags));

    ASSERT_EQ(panels().size(), 3u);
    EXPECT_EQ(panels()[0].nameFieldStringValue, "Herd ✓.csv");
    // An empty download attribute leaves the name to the address, with its %20 decoded to a space.
    EXPECT_EQ(panels()[1].nameFieldStringValue, "herd list.csv");
    EXPECT_EQ(panels()[2].nameFieldStringValue, "Tags 2024.xlsx");
    for (const auto& options : panels()) {
        EXPECT_TRUE(options.canCreateDirectories);
        EXPECT_EQ(options.extensionHidden, std::nullopt);
    }
    // A navigation or reload would have lost the script's variable, so both values together show
    // that the page was never replaced.
    EXPECT_EQ(inPage("return [window.stayed, location.href];"), json({"here", FarmWebView::kApplicationURL}));
}

TEST_F(DownloadsGui, AnArchiveTheViewCannotShowIsSavedInsteadOfReplacingThePage) {
    const std::string archive = bytesOf("PK\x03\x04\x14\0\0\0 farm back-up");
    serveFile("backups/farm backup.zip", archive);
    platform->scriptedPanels.saveAnswers = {saved / "backup.zip"};
    launch("<!doctype html><body><script>window.stayed = 'here';</script></body>");

    // A plain navigation without a download attribute, so the proposed name can only come from the
    // address.
    actInPage("location.href = 'backups/farm%20backup.zip'");
    ASSERT_TRUE(landed(saved / "backup.zip", archive));
    ASSERT_EQ(panels().size(), 1u);
    EXPECT_EQ(panels()[0].nameFieldStringValue, "farm backup.zip");
    EXPECT_EQ(inPage("return [window.stayed, location.href];"), json({"here", FarmWebView::kApplicationURL}));
}

TEST_F(DownloadsGui, ABlobDownloadReplacesTheFileTheUserAgreedToReplace) {
    // The old file has 41 bytes and the new one 6. Writing over it without cutting it short would
    // leave 35 old bytes at the end, and landed() would never hold. The temporary stream is closed
    // at the end of this statement, before the page starts.
    std::ofstream(saved / "herd.csv", std::ios::binary) << "an older and much longer file of the herd";
    platform->scriptedPanels.saveAnswers = {saved / "herd.csv"};
    launch(R"html(<!doctype html><body><script>
window.download = () => {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(['tag\n7\n'], {type: 'text/csv'}));
  link.download = 'herd.csv';
  link.click();
};
</script></body>)html");

    actInPage("download()");
    ASSERT_TRUE(landed(saved / "herd.csv", "tag\n7\n"));
    ASSERT_EQ(panels().size(), 1u);
    EXPECT_EQ(panels()[0].nameFieldStringValue, "herd.csv");
}

// The page's names reach the save dialog as names: never a place of their own, a hidden file or a
// control character, for the shell's own downloads and the engine's alike.
TEST_F(DownloadsGui, ThePagesNamesAreProposedAsPlainNames) {
    serveFile("files/herd.csv", "tag\n7\n");
    // The name a page gives and the one the panel should propose. "../../.bashrc.csv" loses its
    // folders and then its leading dot, "/etc/cron.d/herd.csv" keeps only the last part, and
    // "...hidden.csv" loses all three dots.
    struct Case {
        const char* given;
        const char* proposed;
    };
    // The names end in the file's type, which the engine would add to a blob's name otherwise. A
    // line break in a download name stops the engine's own download request before the shell
    // hears of it, so nothing is downloaded then.
    const std::vector<Case> cases = {
        {"../../.bashrc.csv", "bashrc.csv"},
        {"/etc/cron.d/herd.csv", "herd.csv"},
        {"...hidden.csv", "hidden.csv"},
        {"Kühe ✓.csv", "Kühe ✓.csv"},
    };
    launch(R"html(<!doctype html><body><script>
window.download = (href, name) => {
  const link = Object.assign(document.createElement('a'), {href, download: name});
  document.body.append(link);
  link.click();
  link.remove();
};
window.blob = URL.createObjectURL(new Blob(['tag\n7\n'], {type: 'text/csv'}));
</script></body>)html");

    // Both entries are JavaScript expressions: the first is a quoted address of a served file, the
    // second the page's variable with the blob's address.
    for (const char* href : {"'files/herd.csv'", "blob"}) {
        for (const Case& c : cases) {
            const size_t before = panels().size();
            // dump() writes the name as a quoted and escaped string that JavaScript can read as it
            // is.
            actInPage("download(" + std::string(href) + ", " + json(c.given).dump() + ")");
            // No answers are scripted here, so the test waits for one more panel, not for a file.
            // Only then is back() the panel of this case.
            ASSERT_TRUE(runUntil([&] { return panels().size() > before; })) << href << " " << c.given;
            EXPECT_EQ(panels().back().nameFieldStringValue, c.proposed) << href << " " << json(c.given).dump();
        }
    }
}

}  // namespace
}  // namespace orvane::test_support
