#pragma once

#include <optional>
#include <string>

#include <webkit/webkit.h>

#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {

// The text that an async script in the farm application's page resolves to ("failed: ..." when
// it throws), for tests that drive the page in a print session, which brings its own main loop.
inline std::string pageText(WebKitWebView* view, const std::string& body) {
    const std::string wrapped = "return (async () => { " + body + " })().then(String, e => 'failed: ' + e.message);";
    std::optional<std::string> result;
    webkit_web_view_call_async_javascript_function(
        view, wrapped.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* outcome, gpointer target) {
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), outcome, nullptr);
            char* text = value ? jsc_value_to_string(value) : nullptr;
            *static_cast<std::optional<std::string>*>(target) = text ? text : "the script did not run";
            g_free(text);
            if (value) g_object_unref(value);
        },
        &result);
    return runUntil([&] { return result.has_value(); }, 60) ? *result : "timed out";
}

}  // namespace orvane::test_support
