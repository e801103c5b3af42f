// Frames under the farm page's content policy. The engine does not tell the shell which frame a
// navigation or a bridge message comes from, so the page's policy is what keeps frames out: no
// frame, whatever its kind, loads, reaches the bridge or opens anything, while the page itself
// still opens its links.
#include <algorithm>

#include "tests/gui/navigation/navigation_harness.h"
#include "tests/gui/web_app/shipped_content_policy.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

// What a frame does when it gets to run: tells the page, saves over the farm document through the
// bridge, and sends the desktop to a web address.
constexpr const char* kFrameScript = R"js(
parent.postMessage('a frame ran: ' + location.href, '*');
webkit.messageHandlers.orvaneNative.postMessage({action: 'persist', content: 'written by a frame'});
location.href = 'https://example.invalid/from-a-frame-script';
)js";

constexpr const char* kFramedPage =
    "<!doctype html><meta http-equiv='refresh' content='0;url=https://example.invalid/from-a-frame-refresh'>"
    "<script src='kestovar-farm://app/frame.js'></script>";

// Every kind of frame a line of script could make; the page's own script is a file of the page,
// as the policy allows no inline script. A frame the policy refuses to load is reported as a
// violation; a document that a script would write into a frame (srcdoc) is refused as the
// assignment is made.
constexpr const char* kPageScript = R"js(
window.refused = [];
document.addEventListener('securitypolicyviolation', (event) => refused.push(event.effectiveDirective));
window.heard = [];
addEventListener('message', (event) => heard.push(String(event.data)));
const framed = document.querySelector('template').innerHTML;
const frame = (attributes) => {
  const element = document.createElement('iframe');
  try {
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  } catch (error) {
    refused.push(error.name);
  }
  document.body.append(element);
};
frame({src: 'https://example.invalid/framed'});
frame({src: 'framed.html'});
frame({src: 'data:text/html,' + encodeURIComponent(framed)});
frame({src: URL.createObjectURL(new Blob([framed], {type: 'text/html'}))});
frame({srcdoc: framed});
frame({sandbox: 'allow-scripts', srcdoc: framed});
try {
  document.body.insertAdjacentHTML('beforeend', '<iframe srcdoc="' + framed.replaceAll('"', '&quot;') + '"></iframe>');
} catch (error) {
  refused.push(error.name);
}
)js";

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
    serveFile("frame.js", kFrameScript);
    serveFile("framed.html", kFramedPage);
    serveFile("frames.js", kPageScript);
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
