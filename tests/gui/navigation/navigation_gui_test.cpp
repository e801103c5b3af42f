#include <algorithm>

#include "tests/gui/navigation/navigation_harness.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;
using URLs = std::vector<std::string>;

constexpr const char* kLinksPage = R"html(<!doctype html><body>
<a id="web" href="https://example.invalid/herd?tag=7#top">web</a>
<a id="tel" href="tel:+441234567890">call</a>
<a id="file" href="file:///etc/hostname">file</a>
<a id="telWindow" target="_blank" href="tel:+449999">call in a window</a>
<a id="webWindow" target="_blank" href="HTTPS://Example.invalid/Window?Tag=A%20b">web in a window</a>
<a id="mail" href="mailto:vet@example.invalid">mail</a>
<script>
window.stayed = 'here';
window.open('https://example.invalid/unasked');  // no user action: the view refuses it
</script>
</body>)html";

class NavigationGui : public NavigationHarness {
protected:
    const URLs& opened() const { return platform->desktop.openedURLs; }
    bool hasOpened(const std::string& url) const { return std::count(opened().begin(), opened().end(), url) > 0; }

    void expectThePageStayed() {
        EXPECT_EQ(inPage("return [window.stayed, location.href];"), json({"here", FarmWebView::kApplicationURL}));
        EXPECT_EQ(finishedLoads, 1);
        EXPECT_EQ(webViewCount(), 1) << "no second web view is ever made";
    }
};

TEST_F(NavigationGui, WebLinksAndScriptWindowsReachTheDesktopWhileThePageStays) {
    launch(kLinksPage);
    actInPage("document.getElementById('web').click()");
    actInPage("window.open('https://example.invalid/opened')");
    actInPage("document.getElementById('webWindow').click()");
    ASSERT_TRUE(runUntil([&] { return opened().size() >= 3; }));

    EXPECT_EQ(opened(), (URLs{"https://example.invalid/herd?tag=7#top", "https://example.invalid/opened",
                              "https://example.invalid/Window?Tag=A%20b"}));
    expectThePageStayed();
}

TEST_F(NavigationGui, TelephoneLinksOpenOnlyInThePageAndFileLinksNotAtAll) {
    launch(kLinksPage);
    actInPage("document.getElementById('file').click()");
    actInPage("document.getElementById('telWindow').click()");
    actInPage("window.open('tel:+440000')");
    actInPage("window.open('about:blank')");
    actInPage("window.open()");
    actInPage("document.getElementById('tel').click()");
    actInPage("document.getElementById('mail').click()");  // the last: once it is there, so is the rest
    ASSERT_TRUE(runUntil([&] { return hasOpened("mailto:vet@example.invalid"); }));

    expectThePageStayed();
    EXPECT_EQ(opened(), (URLs{"tel:+441234567890", "mailto:vet@example.invalid"}));
}

// Script by itself (a timer, the page's own code) sends nothing out: not by moving the page, not
// by a window, not by clicking a link for the person. The person's click still does.
TEST_F(NavigationGui, ScriptAloneOpensNothingOutsideWhileAClickStillDoes) {
    launch(R"html(<!doctype html><body>
<a id="web" href="https://example.invalid/clicked">web</a>
<a id="mail" href="mailto:vet@example.invalid?body=Ewe%2042%20lame">mail</a>
<script>
setTimeout(() => {
  window.open('https://example.invalid/opened-by-script');
  window.open('mailto:vet@example.invalid?body=farm%20text', '_self');
  document.getElementById('mail').click();
  location.href = 'https://example.invalid/moved-by-script';
  window.scripted = 'done';
}, 1500);  // past the time within which WebKit lets a timer carry an earlier gesture on
window.stayed = 'here';
</script></body>)html");
    ASSERT_TRUE(runUntil([&] { return inPage("return window.scripted === 'done';") == json(true); }, 10.0));
    // A decision is asked while the script runs, so by now every one has been made.
    EXPECT_TRUE(opened().empty()) << opened().front();

    actInPage("document.getElementById('web').click()");
    ASSERT_TRUE(runUntil([&] { return !opened().empty(); }));
    EXPECT_EQ(opened(), URLs{"https://example.invalid/clicked"});
    expectThePageStayed();
}

TEST_F(NavigationGui, FramesWithDataAndBlobDocumentsLoadInThePage) {
    launch(R"html(<!doctype html><body><script>
window.loaded = [];
addEventListener('message', event => loaded.push(event.data));
const dataFrame = document.createElement('iframe');
dataFrame.src = "data:text/html,<script>parent.postMessage('data', '*')</scr" + "ipt>";
document.body.append(dataFrame);
const blobFrame = document.createElement('iframe');
const blobPage = "<script>parent.postMessage('blob', '*')</scr" + "ipt>";
blobFrame.src = URL.createObjectURL(new Blob([blobPage], {type: 'text/html'}));
document.body.append(blobFrame);
</script></body>)html");

    json loaded;
    ASSERT_TRUE(runUntil([&] { return (loaded = inPage("return [...loaded].sort();")).size() == 2; }))
        << loaded.dump();
    EXPECT_EQ(loaded, json({"blob", "data"}));
    EXPECT_TRUE(opened().empty());
}

}  // namespace
}  // namespace orvane::test_support
