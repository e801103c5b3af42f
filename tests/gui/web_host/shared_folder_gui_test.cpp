// A page sharing its farm through a folder, on the real engine: it writes this computer's files by
// name, lists and reads another computer's, and is told when that computer's files change.
#include <filesystem>
#include <fstream>

#include "store/whole_file.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;

const std::string kPage = R"(<!doctype html><meta charset="utf-8"><title>shared</title><script>
window.post = (message) => window.webkit.messageHandlers.orvaneNative.postMessage(message);
window.heard = 0;
window.kvSharedFolderChanged = () => { window.heard += 1; };
</script>)";

class SharedFolderGui : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        servePage("index.html", kPage);
        ASSERT_EQ(store->shareFarm({shared.path(), "c_office000001"}), std::nullopt);
        launch();
    }
    TemporaryFolder shared;
};

TEST_F(SharedFolderGui, ThePageWritesItsOwnFilesReadsTheOthersAndHearsOfTheirChanges) {
    EXPECT_EQ(inPage("return await post({action: 'sharedWrite', name: 'changes-00000001.jsonl', "
                     "content: '{\"n\":1}\\n'});"),
              (nlohmann::json{{"ok", true}}));
    EXPECT_EQ(readWholeFile(shared.path() / "c_office000001" / "changes-00000001.jsonl"), "{\"n\":1}\n");
    EXPECT_EQ(inPage("return (await post({action: 'sharedFiles'})).files;"), nlohmann::json::array());

    // The kitchen's sync tool brings its file: written beside, renamed into place.
    fs::create_directories(shared.path() / "c_kitchen00001");
    { std::ofstream(shared.path() / "c_kitchen00001" / ".syncthing.computer.json.tmp") << R"({"name":"Kitchen"})"; }
    fs::rename(shared.path() / "c_kitchen00001" / ".syncthing.computer.json.tmp",
               shared.path() / "c_kitchen00001" / "computer.json");
    EXPECT_TRUE(runUntil([this] { return inPage("return window.heard;") == 1; }, 15)) << "the page is told";

    const auto files = inPage("return (await post({action: 'sharedFiles'})).files;");
    ASSERT_EQ(files.size(), 1u) << files;
    EXPECT_EQ(files[0]["computer"], "c_kitchen00001");
    EXPECT_EQ(inPage("return await post({action: 'sharedRead', computer: 'c_kitchen00001', name: 'computer.json'});"),
              (nlohmann::json{{"ok", true}, {"content", "{\"name\":\"Kitchen\"}"}}));
    EXPECT_EQ(inPage("return (await post({action: 'sharedFarm'})).computer;"), "c_office000001");
}

}  // namespace
}  // namespace orvane::test_support
