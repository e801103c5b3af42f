#pragma once

#include <webkit/webkit.h>

#include "platform/web_view.h"

namespace orvane::gtk {

// The page's alert, confirm and prompt, handed to the delegate and answered when it completes.
// Returns FALSE for the dialogs left to WebKit (before-unload confirmation).
gboolean runScriptDialog(WebKitScriptDialog* dialog, platform::WebViewDelegate& delegate);

// The page's file input, handed to the delegate; the request is answered (files or cancel) once.
void runFileChooser(WebKitFileChooserRequest* request, platform::WebViewDelegate& delegate);

}  // namespace orvane::gtk
