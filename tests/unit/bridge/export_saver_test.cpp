#include "web/export_saver.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/call_log.h"
#include "tests/support/fake_panels.h"
#include "tests/support/fake_window.h"
#include "tests/support/temporary_folder.h"
#include "tests/unit/bridge/bridge_test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::RecordedReplies;
using test_support::writeFile;

class ExportSaverTest : public ::testing::Test {
protected:
    // Saves `message` with the main window as parent and leaves the panel open.
    void save(const json& message) { saver.save(message, window, replies.callback()); }

    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
        return names;
    }

    test_support::TemporaryFolder folder;
    test_support::CallLog log;
    std::shared_ptr<test_support::FakeWindow> window = std::make_shared<test_support::FakeWindow>(platform::WindowParameters{}, log);
    test_support::FakePanels panels;
    ExportSaver saver{panels};
    RecordedReplies replies;
};

TEST_F(ExportSaverTest, AMessageWithoutFieldsProposesTheDefaultNameAndWritesAnEmptyFile) {
    save({{"action", "save"}});
    ASSERT_EQ(panels.saveRequests.size(), 1u);
    const auto& request = panels.saveRequests[0];
    EXPECT_EQ(request.options.nameFieldStringValue, "Ploverly export.csv");
    EXPECT_TRUE(request.options.canCreateDirectories);
    EXPECT_EQ(request.options.extensionHidden, std::optional<bool>(false));
    EXPECT_EQ(request.parent, window.get());
    EXPECT_TRUE(replies.replies.empty()) << "no reply before the user has answered";

    const fs::path target = folder.path() / "Ploverly export.csv";
    panels.chooseSaveLocation(0, target);
    ASSERT_EQ(replies.replies.size(), 1u);
    EXPECT_FALSE(replies.replies[0].error);
    EXPECT_EQ(replies.replies[0].value, json({{"ok", true}, {"path", target.string()}}));
    EXPECT_EQ(readWholeFile(target), "");
}

TEST_F(ExportSaverTest, ProposesOnlyANameAndOnlyWhenTheFilenameIsAText) {
    struct Case {
        json filename;
        std::string proposed;
    };
    for (const Case& c : std::vector<Case>{{"herd.csv", "herd.csv"},
                                           {"", ""},
                                           {42, "Ploverly export.csv"},
                                           {nullptr, "Ploverly export.csv"},
                                           {json::array({"a.csv"}), "Ploverly export.csv"},
                                           // A path proposes its last component, never a place.
                                           {"../../.bashrc", "bashrc"},
                                           {"/etc/cron.d/farm", "farm"},
                                           {"exports/", ""},
                                           {"..", ""},
                                           // No hidden file, and a dot inside the name stays.
                                           {"...herd.v2.csv", "herd.v2.csv"},
                                           // Control characters go, a NUL included; the rest of the text stays.
                                           {"herd\nlist\t2024.csv", "herdlist2024.csv"},
                                           {std::string("herd\0.csv\0", 10), "herd.csv"},
                                           {"herd\x7F\xC2\x85.csv", "herd.csv"},
                                           {".\n./x", "x"},
                                           {"Kühe – Färse ✓.csv", "Kühe – Färse ✓.csv"},
                                           // Bidirectional controls go: this would show as "vsc.jpg".
                                           {"\u202Egpj.csv", "gpj.csv"},
                                           {"herd\u2066\u2069\u200E\u200F\u061C.csv", "herd.csv"},
                                           {"\u202A.\u202B.hidden.csv", "hidden.csv"}}) {
        panels.saveRequests.clear();
        save({{"action", "save"}, {"filename", c.filename}});
        ASSERT_EQ(panels.saveRequests.size(), 1u);
        EXPECT_EQ(panels.saveRequests[0].options.nameFieldStringValue, c.proposed) << c.filename;
    }
}

TEST_F(ExportSaverTest, WritesTheBytesThatTheContentAndItsEncodingStandFor) {
    struct Case {
        const char* name;
        json message;
        std::optional<std::string> written;  // none: "The file data was damaged." and no file
    };
    const std::vector<Case> cases = {
        {"text", {{"content", "tag,weight\r\nA1,412\n"}}, "tag,weight\r\nA1,412\n"},
        {"non-ASCII text as UTF-8 without a byte-order mark", {{"content", "Kühe; Färse – 5 €"}},
         "K\xC3\xBChe; F\xC3\xA4rse \xE2\x80\x93 5 \xE2\x82\xAC"},
        {"base64", {{"content", "SGVyZCAxMA=="}, {"base64", true}}, "Herd 10"},
        {"base64 of binary bytes", {{"content", "AP8Q"}, {"base64", true}}, std::string("\x00\xFF\x10", 3)},
        {"empty base64", {{"content", ""}, {"base64", true}}, ""},
        {"base64 with a line break", {{"content", "SGVy\nZCAxMA=="}, {"base64", true}}, std::nullopt},
        {"base64 with a trailing line break", {{"content", "SGVyZCAxMA==\n"}, {"base64", true}}, std::nullopt},
        {"base64 without padding", {{"content", "SGVyZCAxMA"}, {"base64", true}}, std::nullopt},
        {"base64 as a text counts as false", {{"content", "SGVyZCAxMA=="}, {"base64", "true"}}, "SGVyZCAxMA=="},
        {"base64 as a number counts as false", {{"content", "SGVy"}, {"base64", 1}}, "SGVy"},
        {"base64 false", {{"content", "SGVy"}, {"base64", false}}, "SGVy"},
        {"content as a number is empty", {{"content", 12}}, ""},
        {"base64 with a number as content is empty", {{"content", 12}, {"base64", true}}, ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        replies.replies.clear();
        json message = c.message;
        message["action"] = "save";
        save(message);
        const fs::path target = folder.path() / ("export-" + std::to_string(index) + ".csv");
        panels.chooseSaveLocation(static_cast<size_t>(index++), target);

        ASSERT_EQ(replies.replies.size(), 1u) << c.name;
        EXPECT_FALSE(replies.replies[0].error) << c.name;
        if (c.written) {
            EXPECT_EQ(replies.replies[0].value, json({{"ok", true}, {"path", target.string()}})) << c.name;
            EXPECT_EQ(readWholeFile(target), c.written) << c.name;
        } else {
            EXPECT_EQ(replies.replies[0].value, json({{"ok", false}, {"error", "The file data was damaged."}}))
                << c.name;
            EXPECT_FALSE(fs::exists(target)) << c.name;
        }
    }
}

TEST_F(ExportSaverTest, DamagedDataIsReportedOnlyAfterTheUserChoseAPlace) {
    save({{"action", "save"}, {"content", "not base64!"}, {"base64", true}});
    ASSERT_EQ(panels.saveRequests.size(), 1u) << "the panel is shown whatever the content";
    EXPECT_TRUE(replies.replies.empty());
    panels.chooseSaveLocation(0, folder.path() / "x.bin");
    ASSERT_EQ(replies.replies.size(), 1u);
    EXPECT_EQ(replies.replies[0].value, json({{"ok", false}, {"error", "The file data was damaged."}}));
    EXPECT_TRUE(namesInFolder().empty()) << "nothing, not even a temporary file, is left";
}

TEST_F(ExportSaverTest, CancellingRepliesOnlyCancelledAndWritesNothing) {
    save({{"action", "save"}, {"content", "a,b"}});
    panels.cancelSave(0);
    ASSERT_EQ(replies.replies.size(), 1u);
    EXPECT_FALSE(replies.replies[0].error);
    EXPECT_EQ(replies.replies[0].value, json({{"cancelled", true}}));
    EXPECT_TRUE(namesInFolder().empty());
}

TEST_F(ExportSaverTest, WithoutAWindowThePanelIsApplicationModalAndRepliesTheSame) {
    saver.save({{"action", "save"}, {"content", "a"}}, nullptr, replies.callback());
    ASSERT_EQ(panels.saveRequests.size(), 1u);
    EXPECT_EQ(panels.saveRequests[0].parent, nullptr);
    const fs::path target = folder.path() / "a.csv";
    panels.chooseSaveLocation(0, target);
    ASSERT_EQ(replies.replies.size(), 1u);
    EXPECT_EQ(replies.replies[0].value, json({{"ok", true}, {"path", target.string()}}));

    saver.save({{"action", "save"}}, nullptr, replies.callback());
    panels.cancelSave(1);
    ASSERT_EQ(replies.replies.size(), 2u);
    EXPECT_EQ(replies.replies[1].value, json({{"cancelled", true}}));
}

TEST_F(ExportSaverTest, ReplacesAnExistingFileWhole) {
    const fs::path target = folder.path() / "herd.csv";
    writeFile(target, "an older and much longer export");
    save({{"action", "save"}, {"content", "new"}});
    panels.chooseSaveLocation(0, target);
    EXPECT_EQ(replies.replies.at(0).value, json({{"ok", true}, {"path", target.string()}}));
    EXPECT_EQ(readWholeFile(target), "new");
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"herd.csv"});
}

TEST_F(ExportSaverTest, AWriteThatFailsRepliesWithTheSystemsTextAndLeavesNoFile) {
    const fs::path target = folder.path() / "removed meanwhile" / "herd.csv";
    save({{"action", "save"}, {"content", "a,b"}});
    panels.chooseSaveLocation(0, target);
    ASSERT_EQ(replies.replies.size(), 1u);
    EXPECT_FALSE(replies.replies[0].error);
    const json value = replies.replies[0].value.value_or(nullptr);
    EXPECT_EQ(value["ok"], false);
    ASSERT_TRUE(value["error"].is_string());
    EXPECT_NE(value["error"].get<std::string>().find("No such file or directory"), std::string::npos) << value;
    EXPECT_FALSE(value.contains("path"));
    EXPECT_TRUE(namesInFolder().empty());
}

}  // namespace
}  // namespace orvane
