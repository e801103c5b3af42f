#pragma once

#include <memory>

#include <gtk/gtk.h>

#include "platform/web_view.h"

namespace orvane::gtk {

// A web view on WebKitWebView. Requests under the configuration's scheme go to its handler; the
// delegate hears the view's events on the main thread until the web view is destroyed.
// The load timeout has no WebKitGTK counterpart and is not applied.
std::unique_ptr<platform::WebView> createGtkWebView(const platform::WebViewConfiguration& configuration,
                                                    platform::WebViewDelegate& delegate);

// The WebKitWebView widget behind a web view made by createGtkWebView; null for any other.
GtkWidget* gtkWidgetOf(platform::WebView& webView);

}  // namespace orvane::gtk
