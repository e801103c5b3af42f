#import "platform/mac/mac_platform.h"

#import <Foundation/Foundation.h>

#import "platform/mac/foundation_values.h"
#import "platform/mac/mac_window.h"
#import "platform/mac/main_bundle.h"
#import "platform/mac/web_side.h"

namespace orvane::mac {

MacPlatform::MacPlatform() : printOperations_(createMacPrintOperations()) {}

MacPlatform::~MacPlatform() = default;

std::optional<std::filesystem::path> MacPlatform::resourcesFolder() { return mainBundleResourcesFolder(); }

nlohmann::json MacPlatform::infoDictionary() { return mainBundleInfoDictionary(); }

std::string MacPlatform::operatingSystemVersionString() {
    return "macOS " + stdString([NSProcessInfo processInfo].operatingSystemVersionString);
}

std::unique_ptr<platform::WebView> MacPlatform::createWebView(const platform::WebViewConfiguration& configuration,
                                                              platform::WebViewDelegate& delegate) {
    return createMacWebView(configuration, delegate);
}

std::shared_ptr<platform::Window> MacPlatform::createWindow(const platform::WindowParameters& parameters) {
    return std::make_shared<MacWindow>(parameters);
}

}  // namespace orvane::mac
