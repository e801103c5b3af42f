#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include <webkit/webkit.h>

#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {

// Runs `body` as an async function in the page's main frame and returns its value as JSON; a
// rejection or exception comes back as {"rejected": message}, a failure to run as
// {"scriptError": message}. Spins the main loop until the page answers. A `world` names a script
// world of its own, which shares the page's document but none of its scripts' objects.
inline nlohmann::json inPage(WebKitWebView* view, const std::string& body, double timeoutSeconds = 60,
                             const char* world = nullptr) {
    const std::string wrapped = "return (async () => { " + body +
                                " })().then(v => JSON.stringify(v === undefined ? null : v),"
                                " e => JSON.stringify({rejected: String(e && e.message !== undefined ? e.message : e)}));";
    std::optional<std::string> result;
    webkit_web_view_call_async_javascript_function(
        view, wrapped.c_str(), -1, nullptr, world, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* outcome, gpointer target) {
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), outcome, &error);
            auto& text = *static_cast<std::optional<std::string>*>(target);
            if (!value) {
                text = nlohmann::json{{"scriptError", error ? error->message : "unknown"}}.dump();
                g_clear_error(&error);
                return;
            }
            char* json = jsc_value_to_string(value);
            text = json;
            g_free(json);
            g_object_unref(value);
        },
        &result);
    if (!runUntil([&] { return result.has_value(); }, timeoutSeconds))
        return nlohmann::json{{"scriptError", "timed out"}};
    return nlohmann::json::parse(*result, nullptr, false);
}

}  // namespace orvane::test_support
