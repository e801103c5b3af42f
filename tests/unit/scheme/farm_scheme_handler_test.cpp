#include "web/farm_scheme_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/fake_type_registry.h"
#include "tests/support/recording_scheme_task.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_files.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test_support::writeFile;

// Photos come from the photo folder under their route, read-only; the web folder serves the rest
// and cannot answer for the route, even with a file of the same path.
class FarmSchemeHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(web() / "index.html", "<p>app</p>");
        writeFile(web() / "farm-photos" / "p_1.jpg", "a file of the web folder");
        writeFile(photos() / "p_1.jpg", "full picture");
        writeFile(photos() / "p_1.thumb.jpg", "thumbnail");
        writeFile(photos() / "notes.txt", "not a photo");
        writeFile(root.path() / "farm-data.json", "{}");
    }
    fs::path web() const { return root.path() / "web"; }
    fs::path photos() const { return root.path() / "Photos"; }

    test_support::RecordingSchemeTask serve(const std::string& url) {
        FarmSchemeHandler handler(std::make_shared<BundleSchemeHandler>(web(), types), photos());
        test_support::RecordingSchemeTask task(url);
        handler.start(task);
        return task;
    }

    test_support::TemporaryFolder root;
    test_support::FakeTypeRegistry types;
};

TEST_F(FarmSchemeHandlerTest, ServesAPhotoAndItsThumbnailAsJpegFromThePhotoFolder) {
    const auto full = serve("kestovar-farm://app/farm-photos/p_1.jpg");
    EXPECT_EQ(full.response.statusCode, 200);
    EXPECT_EQ(full.body, "full picture");
    EXPECT_EQ(full.header("Content-Type"), "image/jpeg");
    EXPECT_EQ(full.header("Content-Length"), "12");
    EXPECT_EQ(full.header("Cache-Control"), "no-cache");
    EXPECT_EQ(serve("kestovar-farm://app/farm-photos/p_1.thumb.jpg?x#y").body, "thumbnail");
    EXPECT_EQ(serve("kestovar-farm://app/index.html").body, "<p>app</p>");
    // However the path is written, the photo route answers from the photo folder.
    EXPECT_EQ(serve("kestovar-farm://app//farm-photos/p_1.jpg").body, "full picture");
    EXPECT_EQ(serve("kestovar-farm://app/a/../farm-photos/./p_1.jpg").body, "full picture");
}

TEST_F(FarmSchemeHandlerTest, AnIdThatIsAPathOrUnknownGetsNotFound) {
    for (const char* url : {
             "kestovar-farm://app/farm-photos/p_2.jpg",               // unknown
             "kestovar-farm://app/farm-photos/notes.txt",             // not a photo file's name
             "kestovar-farm://app/farm-photos/../farm-data.json",     // leaves the folder
             "kestovar-farm://app/farm-photos/..%2Ffarm-data.json",   // the same, escaped
             "kestovar-farm://app/farm-photos/%252E%252E%252Ffarm-data.json",  // escaped twice
             "kestovar-farm://app/farm-photos/x/p_1.jpg",             // a folder on the way
             "kestovar-farm://app//farm-photos/p_2.jpg",              // the route, not the web folder
             "kestovar-farm://app/x/../farm-photos/notes.txt",        // the same, by a detour
             "kestovar-farm://app/farm-photos/",                      // the folder itself
             "kestovar-farm://app/farm-photos/p_1.jpg%00.png",        // a NUL byte
         }) {
        const auto task = serve(url);
        EXPECT_EQ(task.response.statusCode, 404) << url;
        EXPECT_EQ(task.body, "Not found") << url;
        EXPECT_EQ(task.response.headers.size(), 1u) << url;
    }
}

}  // namespace
}  // namespace orvane
