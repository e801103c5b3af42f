// The farm application under its own content policy on the real WebKitGTK: its modules, styles,
// files and photos load under the private scheme, and nothing outside it does.
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_host/farm_web_view_harness.h"
#include "tests/gui/web_view/loopback_listener.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

// A 1x1 PNG, as a photo's data would be.
constexpr const char* kPixel =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

// Runs the farm page against a listener that plays the outside world: one script tries an image, a
// fetch and a frame from it, next to photos and files that must load. The outcomes and the
// violation events the document raised come back as one object, compared whole. The listener gives
// the other half of the evidence, since it can tell whether a request got out whatever the page
// saw.
class ContentPolicyGui : public FarmWebViewHarness {
protected:
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        serveFolder(ORVANE_WEB_APP_FOLDER);
    }
};

TEST_F(ContentPolicyGui, TheFarmPageLoadsOnlyItsOwnFilesAndPhotos) {
    LoopbackListener outside;
    // With nothing listening, the remote loads would fail for want of a server, and "refused"
    // would say nothing about the policy.
    ASSERT_TRUE(outside.listening());
    launch();
    // The violation listener is added before the first forbidden load, since an event raised
    // earlier would be missed. A refused frame gives the script no promise to await, so its
    // violation event is awaited instead.
    const json seen = inPage(pageDriver() + "const outside = '" + outside.origin() + "';\nconst pixel = '" + kPixel +
                             "';\n" + R"JS(
await until(() => window.__kvApp && document.getElementById('global-search'), 'the application');
const refused = [];
document.addEventListener('securitypolicyviolation', (event) => refused.push(event.effectiveDirective));
const image = (src) => new Promise((resolve) => {
  const img = new Image();
  img.onload = () => resolve('loaded');
  img.onerror = () => resolve('refused');
  img.src = src;
});
const fetched = (url) => fetch(url).then((response) => (response.ok ? 'loaded' : response.status), () => 'refused');
const frame = document.createElement('iframe');
frame.src = outside + '/frame';
document.body.append(frame);
const bytes = Uint8Array.from(atob(pixel), (c) => c.charCodeAt(0));
const result = {
  remoteImage: await image(outside + '/ewe.png'),
  remoteFetch: await fetched(outside + '/herd'),
  dataPhoto: await image('data:image/png;base64,' + pixel),
  blobPhoto: await image(URL.createObjectURL(new Blob([bytes], {type: 'image/png'}))),
  ownFile: await fetched('css/print.css'),
  styled: [...document.styleSheets].some((sheet) => sheet.href && sheet.href.endsWith('/css/app.css') && sheet.cssRules.length > 0),
  modules: typeof window.kvFlushNow === 'function' && typeof window.printPage === 'function',
};
await until(() => refused.includes('frame-src'), 'the frame to be refused');
result.refused = [...new Set(refused)].sort();
return result;
)JS");

    // The directives pass through a Set and a sort, so neither repeats nor the order in which the
    // events arrive can change the list.
    EXPECT_EQ(seen, json({{"remoteImage", "refused"},
                          {"remoteFetch", "refused"},
                          {"dataPhoto", "loaded"},
                          {"blobPhoto", "loaded"},
                          {"ownFile", "loaded"},
                          {"styled", true},
                          {"modules", true},
                          {"refused", {"connect-src", "frame-src", "img-src"}}}));
    EXPECT_FALSE(outside.contacted()) << "a request left the application";
}

}  // namespace
}  // namespace orvane::test_support
