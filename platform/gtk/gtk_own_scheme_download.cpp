/*
 * Learns the name a page's link gave to a download, then passes URL and name to the delegate. One
 * script, injected when a document starts, records clicked download links; a second, run later in
 * the same script world, looks the name up by URL. That lookup is asynchronous, so a heap record
 * carries the URL, the delegate and the cancellable to the callback. The watcher has to be on the
 * content manager before the page loads, or the lookup gives null and the download goes on without
 * a name.
 */
#include "platform/gtk/gtk_own_scheme_download.h"

#include <memory>
#include <optional>

#include "platform/gtk/gobject_ptr.h"
#include "platform/url_scheme.h"

namespace orvane::gtk {
namespace {

// The watcher and the question must use the same world: a global defined in one is not visible
// from another.
constexpr const char* kShellWorld = "orvane-shell";

// Runs in the shell's own script world: the page can neither see nor change it. Clicks are
// caught on the way down, so a link that the page adds, clicks and removes at once still counts.
constexpr const char* kDownloadLinkWatcher = R"js(
(() => {
  const selector = 'a[download], area[download]';
  let lastClicked = null;
  addEventListener('click', event => {
    const link = event.target instanceof Element ? event.target.closest(selector) : null;
    if (link) lastClicked = { href: link.href, name: link.download };
  }, true);
  globalThis.orvaneDownloadName = url => {
    if (lastClicked && lastClicked.href === url) return lastClicked.name;
    for (const link of document.querySelectorAll(selector))
      if (link.href === url) return link.download;
    return null;
  };
})();
)js";

// Runs as a function body with `url` bound from the arguments. The typeof test turns a document
// without the watcher into null instead of a ReferenceError.
constexpr const char* kAskForName =
    "return typeof orvaneDownloadName === 'function' ? orvaneDownloadName(url) : null;";

struct PendingHandover {
    std::string url;
    GObjectPtr<GCancellable> viewGone;
    platform::WebViewDelegate& delegate;
};

// A bare `download` attribute reads as an empty string, so empty, non-string and null results all
// mean "no name".
std::optional<std::string> nameFrom(JSCValue* value) {
    if (!value || !jsc_value_is_string(value)) return std::nullopt;
    char* text = jsc_value_to_string(value);
    std::optional<std::string> name(text ? text : "");
    g_free(text);
    if (name->empty()) return std::nullopt;
    return name;
}

void finishHandover(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingHandover> pending(static_cast<PendingHandover*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    std::optional<std::string> name = nameFrom(value);
    if (value) g_object_unref(value);
    g_clear_error(&error);
    // `delegate` is a plain reference that may be gone along with the view, so this test has to
    // come before its use.
    if (g_cancellable_is_cancelled(pending->viewGone.get())) return;
    pending->delegate.downloadFromOwnScheme({pending->url, std::move(name)});
}

}  // namespace

bool isUnderScheme(const char* uri, const std::string& scheme) {
    return uri && !scheme.empty() && g_ascii_strcasecmp(lowerCaseScheme(uri).c_str(), scheme.c_str()) == 0;
}

void watchDownloadLinks(WebKitUserContentManager* manager) {
    WebKitUserScript* script =
        webkit_user_script_new_for_world(kDownloadLinkWatcher, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kShellWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

void handOverOwnSchemeDownload(WebKitWebView* view, const std::string& url, GCancellable* viewGone,
                               platform::WebViewDelegate& delegate) {
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    // Passed as an argument, the URL stays data: quotes in it cannot change the script.
    g_variant_dict_insert(&arguments, "url", "s", url.c_str());
    auto* pending = new PendingHandover{url, GObjectPtr<GCancellable>::ref(viewGone), delegate};
    // Not cancelled with the view: the callback must run to free `pending`, and checks itself.
    webkit_web_view_call_async_javascript_function(view, kAskForName, -1, g_variant_dict_end(&arguments), kShellWorld,
                                                   nullptr, nullptr, finishHandover, pending);
}

}  // namespace orvane::gtk
