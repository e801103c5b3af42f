// The farm application under its own content policy on the real WebKitGTK: its modules, styles,
// files and photos load under the private scheme, and nothing outside it does.
#include "tests/gui/web_app/farm_app_gui.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_view/loopback_listener.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;

class ContentPolicyGui : public FarmAppGui {
protected:
    ContentPolicyGui() : FarmAppGui("content_policy_page.js") {}
};

TEST_F(ContentPolicyGui, TheFarmPageLoadsOnlyItsOwnFilesAndPhotos) {
    LoopbackListener outside;
    ASSERT_TRUE(outside.listening());
    launch();
    const json seen = drive("loadFromOutsideAndWithin", json::array({outside.origin()}));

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
