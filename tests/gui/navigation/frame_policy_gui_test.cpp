// Frames under the farm page's content policy. The engine does not tell the shell which frame a
// navigation or a bridge message comes from, so the page's policy is what keeps frames out: no
// frame, whatever its kind, loads, reaches the bridge or opens anything, while the page itself
// still opens its links.
#include <algorithm>

#include "tests/gui/navigation/navigation_harness.h"
#include "tests/gui/web_app/shipped_content_policy.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/test_files.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

constexpr const char* kFramedPage =
    "<!doctype html><meta http-equiv='refresh' content='0;url=https://example.invalid/from-a-frame-refresh'>"
    "<script src='kestovar-farm://app/frame.js'></script>";

// Four frames with an address, refused by frame-src; three written documents, each refused as a
// TypeError with a trusted-types violation.
const json kRefusals = {"TypeError", "TypeError", "TypeError", "frame-src", "frame-src", "frame-src", "frame-src",
                        "require-trusted-types-for", "require-trusted-types-for", "require-trusted-types-for"};

TEST(ShippedContentPolicy, ClosesFramesObjectsBaseFormsAndWrittenMarkup) {
    const std::string policy = shippedContentPolicy();
    for (const char* directive : {"default-src 'none'", "frame-src 'none'", "object-src 'none'", "base-uri 'none'",
                                  "form-action 'none'", "require-trusted-types-for 'script'", "worker-src 'self'"})
        EXPECT_NE(policy.find(directive), std::string::npos) << directive << " in: " << policy;
    // One trusted-types policy, which makes the import worker's script URL: no markup is written from script.
    const std::size_t types = policy.find("; trusted-types ");
    ASSERT_NE(types, std::string::npos) << policy;
    const std::size_t start = types + std::string("; trusted-types ").size();
    EXPECT_EQ(policy.substr(start, policy.find(';', start) - start), "import-worker") << policy;
}

class FramePolicyGui : public NavigationHarness {};

TEST_F(FramePolicyGui, NoFrameLoadsReachesTheBridgeOrOpensAnythingWhileThePagesLinkOpens) {
    const std::string policy = shippedContentPolicy();
    ASSERT_FALSE(policy.empty()) << "the farm page declares no content policy";
    // The frame's and the page's scripts (beside this file), served as files of the page.
    serveFile("frame.js", requiredTestFile(ORVANE_FRAME_POLICY_FOLDER "/frame_policy_frame.js"));
    serveFile("framed.html", kFramedPage);
    serveFile("frames.js", requiredTestFile(ORVANE_FRAME_POLICY_FOLDER "/frame_policy_frames.js"));
    launch(R"(<!doctype html><head><meta http-equiv="Content-Security-Policy" content=")" + policy +
           R"("></head><body><template>)" + kFramedPage +
           "</template><a id='web' href='https://example.invalid/herd'>web</a>"
           "<script src='frames.js'></script></body>");

    json refused;
    ASSERT_TRUE(runUntil([&] { return (refused = inPage("return [...refused].sort();")).size() >= kRefusals.size(); }))
        << "refused only: " << refused.dump();
    EXPECT_EQ(refused, kRefusals);

    actInPage("document.getElementById('web').click()");
    ASSERT_TRUE(runUntil([&] { return !platform->desktop.openedURLs.empty(); }));
    EXPECT_EQ(platform->desktop.openedURLs, std::vector<std::string>{"https://example.invalid/herd"});
    EXPECT_EQ(inPage("return heard;"), json::array()) << "no frame's script ran";
    EXPECT_FALSE(std::filesystem::exists(store->documentPath())) << "a frame reached the bridge";
}

}  // namespace
}  // namespace orvane::test_support
