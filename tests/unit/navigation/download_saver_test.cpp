/*
 * Covers two ways of saving a download, both of which ask for a place in a save panel. For an
 * engine download the saver clears the chosen place and hands the path back, and the engine does
 * the writing. For a download from the application's own scheme the saver fetches the content
 * through the BundleSchemeHandler and writes the file itself. The fake panels hold each request
 * until the test answers it, so tests can look at the state before an answer, and answer in a
 * different order.
 */
#include "web/download_saver.h"

#include <gtest/gtest.h>

#include "store/whole_file.h"
#include "tests/support/call_log.h"
#include "tests/support/fake_panels.h"
#include "tests/support/fake_type_registry.h"
#include "tests/support/fake_window.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_files.h"
#include "web/bundle_scheme_handler.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test_support::writeFile;
using Location = std::optional<fs::path>;

class DownloadSaverTest : public ::testing::Test {
protected:
    // One file lies in a subfolder under a name with a space, to exercise percent-decoding, and
    // one lies beside the web root, where the scheme must not reach. The downloads folder itself
    // is not made here.
    DownloadSaverTest() {
        writeFile(webRoot / "files" / "herd list.csv", "tag,breed\n1,Texel\n");
        writeFile(webRoot / "index.html", "<html></html>");
        writeFile(scratch.path() / "secret.txt", "outside the root");
    }

    // Starts an engine download and records every answer it gets.
    void startEngineDownload(const std::string& suggestedName, const std::shared_ptr<platform::Window>& parent) {
        // The callback keeps an index and not a reference, because a later download appends to the
        // outer vector and may move its elements. Answers are collected in a list so that a second
        // answer to the same download would show up.
        const size_t index = answers.size();
        answers.emplace_back();
        saver.decideDestination(suggestedName, parent, [this, index](Location location) {
            // What was at the place must be gone by the time the engine hears of it.
            goneWhenAnswered.push_back(!location || !fs::exists(fs::symlink_status(*location)));
            answers[index].push_back(std::move(location));
        });
    }

    // Members are built in this order and later ones use earlier ones: the paths need the scratch
    // folder, the handler needs the web root and the types, the window needs the log, and the
    // saver needs the panels and the handler.
    test_support::TemporaryFolder scratch;
    fs::path webRoot = scratch.path() / "web";
    fs::path downloads = scratch.path() / "Downloads";
    test_support::FakeTypeRegistry types;
    BundleSchemeHandler handler{webRoot, types};
    test_support::FakePanels panels;
    test_support::CallLog log;
    std::shared_ptr<test_support::FakeWindow> window = std::make_shared<test_support::FakeWindow>(platform::WindowParameters{}, log);
    DownloadSaver saver{panels, handler};
    std::vector<std::vector<Location>> answers;  // per download, every answer it got
    // Filled in the order the answers arrive, which need not be the order of the downloads. A
    // cancelled download counts as true. The check does not follow symbolic links, so a link left
    // at the place would count as still there.
    std::vector<bool> goneWhenAnswered;
};

TEST_F(DownloadSaverTest, ProposesTheEngineNameInAPanelOnTheWindow) {
    startEngineDownload("flock 2024.pdf", window);
    ASSERT_EQ(panels.saveRequests.size(), 1u);
    const auto& request = panels.saveRequests[0];
    EXPECT_EQ(request.options.nameFieldStringValue, "flock 2024.pdf");
    EXPECT_TRUE(request.options.canCreateDirectories);
    EXPECT_EQ(request.options.extensionHidden, std::nullopt);
    EXPECT_EQ(request.parent, window.get());
    EXPECT_TRUE(answers[0].empty()) << "the engine hears only once the panel has ended";
}

TEST_F(DownloadSaverTest, ReplacingClearsTheChosenPlaceBeforeTheEngineHearsOfIt) {
    const fs::path existing = downloads / "flock.pdf";
    writeFile(existing, "old report");
    // The folder is given a file because a plain remove fails on a folder that is not empty, so
    // replacing it has to delete the contents as well.
    const fs::path oldFolder = downloads / "Old flock";
    writeFile(oldFolder / "inside.txt", "x");
    startEngineDownload("flock.pdf", window);
    startEngineDownload("Old flock", window);

    panels.chooseSaveLocation(0, existing);
    panels.chooseSaveLocation(1, oldFolder);

    EXPECT_EQ(answers[0], std::vector<Location>{existing});
    EXPECT_EQ(answers[1], std::vector<Location>{oldFolder});
    EXPECT_EQ(goneWhenAnswered, (std::vector<bool>{true, true}));
    EXPECT_FALSE(fs::exists(existing));
    EXPECT_FALSE(fs::exists(oldFolder));
}

TEST_F(DownloadSaverTest, APlaceWithNothingThereIsHandedOnAllTheSame) {
    // Neither the file nor its parent folder exists, so finding nothing to clear must not be taken
    // for a failure or turn into a cancel.
    const fs::path fresh = downloads / "new folder" / "flock.pdf";
    startEngineDownload("flock.pdf", window);
    panels.chooseSaveLocation(0, fresh);
    EXPECT_EQ(answers[0], std::vector<Location>{fresh});
}

TEST_F(DownloadSaverTest, CancellingCancelsTheDownloadAndLeavesTheFolderAlone) {
    const fs::path existing = downloads / "flock.pdf";
    writeFile(existing, "old report");
    startEngineDownload("flock.pdf", window);
    // An answer without a location is what tells the engine to cancel. Clearing belongs to a
    // confirmed choice only, so the old report keeps its contents.
    panels.cancelSave(0);
    EXPECT_EQ(answers[0], std::vector<Location>{std::nullopt});
    EXPECT_EQ(readWholeFile(existing), "old report");
}

TEST_F(DownloadSaverTest, TwoDownloadsAtOnceEachHaveTheirOwnPanelAndAnswer) {
    startEngineDownload("a.pdf", window);
    startEngineDownload("b.csv", window);
    ASSERT_EQ(panels.saveRequests.size(), 2u);
    EXPECT_EQ(panels.saveRequests[1].options.nameFieldStringValue, "b.csv");

    // The second panel is answered first, to show that an answer goes to the download its panel
    // was opened for. The first one then still gets its own cancel, and the second hears nothing
    // more.
    panels.chooseSaveLocation(1, downloads / "b.csv");
    EXPECT_TRUE(answers[0].empty());
    EXPECT_EQ(answers[1], std::vector<Location>{downloads / "b.csv"});
    panels.cancelSave(0);
    EXPECT_EQ(answers[0], std::vector<Location>{std::nullopt});
    EXPECT_EQ(answers[1].size(), 1u);
}

TEST_F(DownloadSaverTest, WithoutAWindowThePanelIsApplicationModalAndWorksTheSame) {
    startEngineDownload("a.pdf", nullptr);
    EXPECT_EQ(panels.saveRequests[0].parent, nullptr);
    panels.chooseSaveLocation(0, downloads / "a.pdf");
    EXPECT_EQ(answers[0], std::vector<Location>{downloads / "a.pdf"});
}

TEST_F(DownloadSaverTest, OwnSchemeDownloadWritesTheServedBytesOverWhatIsThere) {
    const fs::path target = downloads / "herd.csv";
    // The old content is 51 bytes and the served file 18, so writing over it without truncating
    // would leave 33 old bytes at the end. The folder is counted afterwards, since a file written
    // elsewhere first and then moved into place must not stay behind.
    writeFile(target, "an older, longer file that must not survive in part");
    saver.saveFromOwnScheme({"kestovar-farm://app/files/herd%20list.csv", "herd.csv"}, window);
    ASSERT_EQ(panels.saveRequests.size(), 1u);
    EXPECT_EQ(panels.saveRequests[0].options.nameFieldStringValue, "herd.csv");
    EXPECT_TRUE(panels.saveRequests[0].options.canCreateDirectories);
    EXPECT_EQ(panels.saveRequests[0].options.extensionHidden, std::nullopt);
    EXPECT_EQ(panels.saveRequests[0].parent, window.get());

    panels.chooseSaveLocation(0, target);
    EXPECT_EQ(readWholeFile(target), "tag,breed\n1,Texel\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads), fs::directory_iterator()), 1)
        << "no temporary file is left beside the download";
}

TEST_F(DownloadSaverTest, OwnSchemeDownloadThatCannotBeWrittenSaysSoAndWritesNothing) {
    // The save fails because a missing folder is not created on this path, so the person is told
    // by an alert. The explanation only has to be there and not be empty, as its wording is not
    // fixed by this test.
    const fs::path target = downloads / "gone" / "herd.csv";  // its folder is not there
    saver.saveFromOwnScheme({"kestovar-farm://app/files/herd%20list.csv", "herd.csv"}, window);
    panels.chooseSaveLocation(0, target);
    ASSERT_EQ(panels.alertRequests.size(), 1u);
    EXPECT_EQ(panels.alertRequests[0].options.messageText, "\u201cherd.csv\u201d could not be saved.");
    ASSERT_TRUE(panels.alertRequests[0].options.informativeText.has_value());
    EXPECT_FALSE(panels.alertRequests[0].options.informativeText->empty());
    EXPECT_EQ(panels.alertRequests[0].options.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(fs::exists(target));
    panels.answerAlert(0, {0, ""});
}

TEST_F(DownloadSaverTest, OwnSchemeDownloadWithoutAPageNameProposesTheURLsLastComponent) {
    // The proposed name comes from the path alone: the query and the fragment are dropped, %20 is
    // decoded to a space, and dot segments are resolved before the last component is taken. A URL
    // with no path, or just "/", stands for index.html.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"kestovar-farm://app/files/herd%20list.csv?v=2#top", "herd list.csv"},
        {"kestovar-farm://app/files/./../files/herd%20list.csv", "herd list.csv"},
        {"kestovar-farm://app/", "index.html"},
        {"kestovar-farm://app", "index.html"},
    };
    for (size_t index = 0; index < rows.size(); ++index) {
        saver.saveFromOwnScheme({rows[index].first, std::nullopt}, nullptr);
        ASSERT_EQ(panels.saveRequests.size(), index + 1) << rows[index].first;
        EXPECT_EQ(panels.saveRequests[index].options.nameFieldStringValue, rows[index].second) << rows[index].first;
        EXPECT_EQ(panels.saveRequests[index].parent, nullptr);
    }
    saver.saveFromOwnScheme({"kestovar-farm://app/index.html", ""}, nullptr);
    EXPECT_EQ(panels.saveRequests.back().options.nameFieldStringValue, "index.html") << "an empty name is no name";
}

TEST_F(DownloadSaverTest, BothKindsOfDownloadProposeOnlyANameWithoutControlsOrLeadingDots) {
    // Only the last component counts, and its leading dot goes: "../../.bashrc" ends as "bashrc".
    // A name supplied by the page gets the same treatment, and its line feed is removed too.
    startEngineDownload("../../.bashrc", window);
    saver.saveFromOwnScheme({"kestovar-farm://app/index.html", "../up/.profile\n"}, window);
    ASSERT_EQ(panels.saveRequests.size(), 2u);
    EXPECT_EQ(panels.saveRequests[0].options.nameFieldStringValue, "bashrc");
    EXPECT_EQ(panels.saveRequests[1].options.nameFieldStringValue, "profile");
}

TEST_F(DownloadSaverTest, OwnSchemeDownloadOfWhatTheSchemeDoesNotServeShowsNoPanel) {
    // The rows are a missing file, a folder, and two spellings of a path that climbs out of the
    // web root. The file they aim at does exist beside the root, so serving it would bring up a
    // panel. Whether there is anything to save is settled before the person is asked.
    for (const char* url : {"kestovar-farm://app/missing.csv", "kestovar-farm://app/files",
                            "kestovar-farm://app/../secret.txt", "kestovar-farm://app/%2E%2E/secret.txt"})
        saver.saveFromOwnScheme({url, "x.csv"}, window);
    EXPECT_TRUE(panels.saveRequests.empty());
}

TEST_F(DownloadSaverTest, OwnSchemeDownloadsCancelledOrConcurrentWriteOnlyWhatWasChosen) {
    const fs::path kept = downloads / "kept.csv";
    writeFile(kept, "mine");
    saver.saveFromOwnScheme({"kestovar-farm://app/files/herd%20list.csv", "a.csv"}, window);
    saver.saveFromOwnScheme({"kestovar-farm://app/index.html", "b.html"}, window);

    // The later download is answered first and must write its own page, not the herd list still
    // waiting. The final count of two covers kept.csv and b.html, so the cancelled download has
    // left no file.
    panels.chooseSaveLocation(1, downloads / "b.html");
    panels.cancelSave(0);
    EXPECT_EQ(readWholeFile(downloads / "b.html"), "<html></html>");
    EXPECT_EQ(readWholeFile(kept), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace orvane
