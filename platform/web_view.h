#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/failure.h"
#include "platform/geometry.h"

namespace orvane::platform {

struct SchemeHandler;

enum class NavigationPolicy { Cancel, Allow, Download };
enum class ResponsePolicy { Allow, Download };

struct NavigationAction {
    bool shouldPerformDownload = false;
    std::optional<std::string> url;  // none: the request has no URL
    // The person's own hand started it (a click, a key), not a script by itself. A backend whose
    // engine does not say counts a link activation as one.
    bool userGesture = false;
};

struct NavigationResponse {
    bool canShowMIMEType = true;
    std::optional<std::string> url;
};

struct NewWindowAction {
    std::optional<std::string> url;
    bool userGesture = false;  // as for a NavigationAction
};

struct OwnSchemeDownload {
    std::string url;
    std::optional<std::string> suggestedFilename;  // the name the page gave, when the engine knows it
};

// The answer to one bridge message, given exactly once: the value the page's promise resolves
// to, or the failure it is rejected with.
using ScriptMessageAnswer = std::variant<nlohmann::json, Failure>;
using ScriptMessageReply = std::function<void(ScriptMessageAnswer answer)>;

template <typename T>
using Completion = std::function<void(T)>;

// Events of one web view, delivered on the main thread. Each completion is called exactly once.
// The defaults decline: they are what a web view without a host of its own does.
struct WebViewDelegate {
    virtual void didFinishNavigation() {}
    virtual void didFailNavigation() {}
    virtual void webContentProcessDidTerminate() {}
    virtual NavigationPolicy decidePolicyForNavigationAction(const NavigationAction&) {
        return NavigationPolicy::Allow;
    }
    virtual ResponsePolicy decidePolicyForNavigationResponse(const NavigationResponse&) {
        return ResponsePolicy::Allow;
    }
    // A request for a new window; no web view is ever created for it.
    virtual void requestNewWindow(const NewWindowAction&) {}
    // The message is the delegate's own, so that a large text in it can be moved on, not copied;
    // this default has nothing to move it to.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void didReceiveScriptMessage(nlohmann::json /*body*/, ScriptMessageReply reply) {
        reply(Failure{"No handler"});
    }
    // Where a download goes; none cancels it.
    virtual void decideDownloadDestination(const std::string& /*suggestedFilename*/,
                                           Completion<std::optional<std::filesystem::path>> done) {
        done(std::nullopt);
    }
    // A download of a URL under the configuration's own scheme, which the engine cannot fetch
    // for a download: it hands the download over, and the delegate completes it or drops it.
    virtual void downloadFromOwnScheme(const OwnSchemeDownload& /*download*/) {}
    virtual void alert(const std::string& /*message*/, std::function<void()> done) { done(); }
    virtual void confirm(const std::string& /*message*/, Completion<bool> done) { done(false); }
    virtual void prompt(const std::string& /*prompt*/,
                        const std::optional<std::string>& /*defaultText*/,
                        Completion<std::optional<std::string>> done) {
        done(std::nullopt);
    }
    virtual void chooseFiles(bool /*allowsMultipleSelection*/,
                             Completion<std::optional<std::vector<std::filesystem::path>>> done) {
        done(std::nullopt);
    }
    virtual ~WebViewDelegate() = default;
};

struct WebViewConfiguration {
    std::string urlScheme;                        // served by schemeHandler
    std::shared_ptr<SchemeHandler> schemeHandler;
    bool persistentWebsiteDataStore = true;       // false: nothing stored, nothing kept
    bool javaScriptCanOpenWindowsAutomatically = false;
    bool elementFullscreenEnabled = false;
    std::optional<std::string> documentStartScript;  // injected at document start, main frame only
    std::optional<std::string> scriptMessageHandlerWithReply;  // the handler's name in the page
    // The settings below are for backends whose web view is made apart from its window and
    // answers the system's gestures and appearance by itself (the Mac's). The GTK view takes its
    // window's size, has no pinch or swipe gestures and no appearance of its own, and ignores them.
    Size initialSize;
    bool allowsMagnification = false;
    bool allowsBackForwardNavigationGestures = false;
    std::optional<Color> underPageBackgroundColor;
    bool lightAppearance = false;                 // render in light colours whatever the desktop's theme
    // false: the documents' own scripts (script elements, event attributes, javascript: URLs)
    // never run; evaluateJavaScript still does
    bool javaScriptMarkupEnabled = true;
    // false: the engine opens no connection of its own ahead of a load (a link's preconnect or
    // DNS prefetch), which no content policy governs; what a document loads, its policy decides.
    // WKWebView has no such switch, and the Mac backend ignores it.
    bool connectionHintsEnabled = true;
};

struct WebView {
    // A backend whose engine takes a request's time limit gives up the load after
    // `timeoutSeconds` (the Mac's); WebKitGTK has none for its own scheme's requests and ignores it.
    virtual void load(const std::string& url, double timeoutSeconds) = 0;
    virtual void loadHTML(const std::string& html, const std::string& baseURL) = 0;
    virtual void reload() = 0;
    // Runs the script in the page's main frame; `ended` (may be empty) is called once when the
    // evaluation has ended, whatever its result or error.
    virtual void evaluateJavaScript(const std::string& script, std::function<void()> ended) = 0;
    // Runs `body` as the body of an async function in the page's main frame (it may await) and
    // calls `done` once with the function's value when its promise settles; none when it threw,
    // was rejected or gave a value the bridge cannot carry.
    virtual void callAsyncFunction(const std::string& body,
                                   std::function<void(std::optional<nlohmann::json>)> done) = 0;
    // Replaces the configuration's document-start script for every load from now on; the view's
    // other scripts stay.
    virtual void setDocumentStartScript(const std::string& script) = 0;
    virtual double pageZoom() const = 0;
    virtual void setPageZoom(double zoom) = 0;
    // Runs one of the engine's editing commands ("Undo", "Redo", "Cut", "Copy", "Paste",
    // "SelectAll") on the page's focused element.
    virtual void executeEditingCommand(const std::string& command) = 0;
    virtual ~WebView() = default;
};

}  // namespace orvane::platform
