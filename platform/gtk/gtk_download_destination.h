#pragma once

#include <webkit/webkit.h>

#include "platform/web_view.h"

namespace orvane::gtk {

// A download's "decide-destination": asks the delegate and, when it answers, sets the chosen
// path or cancels the download (also when the answer is dropped). Returns TRUE: decided later.
gboolean decideDownloadDestination(WebKitDownload* download, const char* suggestedFilename,
                                   platform::WebViewDelegate& delegate);

}  // namespace orvane::gtk
