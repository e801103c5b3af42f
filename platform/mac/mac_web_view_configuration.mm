#include "platform/mac/mac_web_view_configuration.h"

#import <AppKit/NSAppearance.h>
#import <AppKit/NSColor.h>
#import <Foundation/NSString.h>
#import <WebKit/WebKit.h>

#import "platform/mac/mac_scheme_handler.h"
#include "platform/mac/mac_text.h"

namespace orvane::mac {
namespace {

void applyPreferences(WKWebViewConfiguration* webKit, const platform::WebViewConfiguration& configuration) {
    webKit.preferences.javaScriptCanOpenWindowsAutomatically = configuration.javaScriptCanOpenWindowsAutomatically;
    // Before 12.3 the preference does not exist and the platform's default stays.
    if (@available(macOS 12.3, *)) webKit.preferences.elementFullscreenEnabled = configuration.elementFullscreenEnabled;
    // The documents' own scripts; scripts the shell evaluates run whatever this says.
    webKit.defaultWebpagePreferences.allowsContentJavaScript = configuration.javaScriptMarkupEnabled;
}

}  // namespace

WKWebViewConfiguration* makeWebKitConfiguration(const platform::WebViewConfiguration& configuration) {
    WKWebViewConfiguration* webKit = [[WKWebViewConfiguration alloc] init];
    webKit.websiteDataStore = configuration.persistentWebsiteDataStore ? [WKWebsiteDataStore defaultDataStore]
                                                                       : [WKWebsiteDataStore nonPersistentDataStore];
    applyPreferences(webKit, configuration);
    if (!configuration.urlScheme.empty()) {
        [webKit setURLSchemeHandler:[[OrvaneSchemeHandler alloc] initWithHandler:configuration.schemeHandler]
                       forURLScheme:foundationString(configuration.urlScheme)];
    }
    webKit.userContentController = [[WKUserContentController alloc] init];
    return webKit;
}

void applyViewSettings(WKWebView* view, const platform::WebViewConfiguration& configuration) {
    view.allowsMagnification = configuration.allowsMagnification;
    view.allowsBackForwardNavigationGestures = configuration.allowsBackForwardNavigationGestures;
    if (const auto& colour = configuration.underPageBackgroundColor) {
        view.underPageBackgroundColor = [NSColor colorWithSRGBRed:colour->red
                                                            green:colour->green
                                                             blue:colour->blue
                                                            alpha:colour->alpha];
    }
    if (configuration.lightAppearance) view.appearance = [NSAppearance appearanceNamed:NSAppearanceNameAqua];
}

WKUserScript* makeDocumentStartScript(const std::string& source) {
    return [[WKUserScript alloc] initWithSource:foundationString(source)
                                  injectionTime:WKUserScriptInjectionTimeAtDocumentStart
                               forMainFrameOnly:YES];
}

}  // namespace orvane::mac
