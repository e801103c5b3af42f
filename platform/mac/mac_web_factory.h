#pragma once

#include <functional>
#include <memory>

#include "platform/print.h"
#include "platform/web_view.h"
#include "platform/window.h"

@class NSWindow;
@class WKWebView;

// What the Mac application's side takes from the web side: web views, the view to place in a
// window, and printing. (Written against Apple's documented API and compile-checked here; not
// yet run on a Mac.)
namespace orvane::mac {

// A web view on WKWebView. Requests under the configuration's scheme go to its handler; the
// delegate hears the view's events on the main thread until the web view is destroyed.
std::unique_ptr<platform::WebView> createMacWebView(const platform::WebViewConfiguration& configuration,
                                                    platform::WebViewDelegate& delegate);

// The WKWebView behind a web view made by createMacWebView; nil for any other.
WKWebView* wkWebViewOf(platform::WebView& webView);

// The NSWindow that shows a platform window; nil when it has none.
using NSWindowOf = std::function<NSWindow*(platform::Window&)>;

// Printing of web views made by createMacWebView, as sheets on the windows `windowOf` finds.
std::unique_ptr<platform::PrintOperations> createMacPrintOperations(NSWindowOf windowOf);

}  // namespace orvane::mac
