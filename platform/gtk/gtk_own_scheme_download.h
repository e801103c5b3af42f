#pragma once

#include <string>

#include <webkit/webkit.h>

#include "platform/web_view.h"

namespace orvane::gtk {

// WebKitGTK cannot download from a scheme of the application's own: a download of such a URL
// fails ("The URL can't be shown") and a download decision on such a response does nothing.
// So these downloads are handed to the delegate, which completes them itself. The engine does
// not tell the name a link's download attribute gave; a script in a world of the shell's own
// remembers the last such link clicked in the top frame, and the handover asks it.

// Whether `uri` lies under `scheme` (compared without regard to case).
bool isUnderScheme(const char* uri, const std::string& scheme);

// Adds the script that remembers download links, to a view's content manager.
void watchDownloadLinks(WebKitUserContentManager* manager);

// Learns the page's name for `url`, when it gave one, then calls the delegate's
// downloadFromOwnScheme; nothing is called once `viewGone` has been cancelled.
void handOverOwnSchemeDownload(WebKitWebView* view, const std::string& url, GCancellable* viewGone,
                               platform::WebViewDelegate& delegate);

}  // namespace orvane::gtk
