#include "platform/gtk/gtk_scheme_router.h"

#include <map>
#include <unordered_map>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_scheme_task.h"

namespace orvane::gtk::scheme_router {
namespace {

struct SchemeRoutes {
    GObjectPtr<WebKitWebContext> context;
    std::unordered_map<WebKitWebView*, std::shared_ptr<platform::SchemeHandler>> handlers;
};

// Kept for the life of the process: WebKit holds the routes as the scheme callback's data.
std::map<std::string, std::unique_ptr<SchemeRoutes>>& allRoutes() {
    static auto* routes = new std::map<std::string, std::unique_ptr<SchemeRoutes>>();
    return *routes;
}

void serveRequest(WebKitURISchemeRequest* request, gpointer data) {
    auto& routes = *static_cast<SchemeRoutes*>(data);
    GtkSchemeTask task(request);
    auto found = routes.handlers.find(webkit_uri_scheme_request_get_web_view(request));
    if (found == routes.handlers.end() || !found->second) return;  // no handler: the task fails the request
    // Held for the call, so that a view closed from inside the handler cannot free it.
    std::shared_ptr<platform::SchemeHandler> handler = found->second;
    handler->start(task);
}

SchemeRoutes& routesFor(const std::string& scheme) {
    auto& entry = allRoutes()[scheme];
    if (!entry) {
        entry = std::make_unique<SchemeRoutes>();
        entry->context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new());
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(entry->context.get());
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
        webkit_web_context_register_uri_scheme(entry->context.get(), scheme.c_str(), serveRequest, entry.get(), nullptr);
    }
    return *entry;
}

}  // namespace

WebKitWebContext* contextForScheme(const std::string& scheme) { return routesFor(scheme).context.get(); }

void attach(WebKitWebView* view, const std::string& scheme, std::shared_ptr<platform::SchemeHandler> handler) {
    routesFor(scheme).handlers[view] = std::move(handler);
}

void detach(WebKitWebView* view, const std::string& scheme) { routesFor(scheme).handlers.erase(view); }

}  // namespace orvane::gtk::scheme_router
