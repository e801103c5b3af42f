#pragma once

#include <string>

#include "platform/web_view.h"

@class WKUserScript;
@class WKWebView;
@class WKWebViewConfiguration;

namespace orvane::mac {

// WebKit's configuration for the seam's: the data store, the preferences and the private
// scheme's handler, with a content controller of its own. The document-start script and the
// bridge's handler are added by the web view, which keeps the script to replace it and owns
// the object that hears the bridge.
WKWebViewConfiguration* makeWebKitConfiguration(const platform::WebViewConfiguration& configuration);

// The settings a WKWebView takes itself, set after it is made: gestures, the colour under the
// page and the appearance.
void applyViewSettings(WKWebView* view, const platform::WebViewConfiguration& configuration);

// The document-start script: main frame only, in the page's own script world.
WKUserScript* makeDocumentStartScript(const std::string& source);

}  // namespace orvane::mac
