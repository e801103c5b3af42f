#pragma once

#import <AppKit/NSView.h>

#include <memory>

#include "platform/print.h"
#include "platform/web_view.h"

// What the application side of the Mac backend (the application, windows, menus, panels and
// the platform that hands them out) needs of its web side (the WKWebView and its delegates, the
// scheme handler, printing). Declared here, defined by the web side's files.
namespace orvane::mac {

// A WKWebView configured as `configuration` says, reporting to `delegate`.
std::unique_ptr<platform::WebView> createMacWebView(const platform::WebViewConfiguration& configuration,
                                                    platform::WebViewDelegate& delegate);

// The view to place in a window; nil for a web view of another backend.
NSView* viewOf(platform::WebView& webView);

// Printing through the web view's print operation.
std::unique_ptr<platform::PrintOperations> createMacPrintOperations();

}  // namespace orvane::mac
