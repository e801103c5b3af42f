#pragma once

#include <memory>
#include <string>

#include <webkit/webkit.h>

#include "platform/scheme_task.h"

// A WebKitWebContext takes a URI scheme once only, while each web view has a handler of its own
// (the print view serves the same scheme as the main view). So each scheme name gets one web
// context for the life of the process, and its requests go to the handler of the view that asked.
namespace orvane::gtk::scheme_router {

// The web context to create a view with that serves `scheme`, registered as secure and
// CORS-enabled so that the page's storage, fetch and module scripts work under it.
WebKitWebContext* contextForScheme(const std::string& scheme);

// Routes the requests of `view` under `scheme` to `handler` until detach.
void attach(WebKitWebView* view, const std::string& scheme, std::shared_ptr<platform::SchemeHandler> handler);
void detach(WebKitWebView* view, const std::string& scheme);

}  // namespace orvane::gtk::scheme_router
