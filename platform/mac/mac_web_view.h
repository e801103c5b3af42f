#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/web_view.h"

@class OrvaneDownloadDelegate;
@class OrvaneNavigationDelegate;
@class OrvaneScriptMessageHandler;
@class OrvaneUIDelegate;
@class WKUserContentController;
@class WKUserScript;
@class WKWebView;

namespace orvane::mac {

// A web view on WKWebView, with the objects that hear its events for the core's delegate.
// The load's time limit is the request's (WebKit gives up the load after it).
class MacWebView final : public platform::WebView {
public:
    MacWebView(const platform::WebViewConfiguration& configuration, platform::WebViewDelegate& delegate);
    ~MacWebView() override;
    MacWebView(const MacWebView&) = delete;
    MacWebView& operator=(const MacWebView&) = delete;

    void load(const std::string& url, double timeoutSeconds) override;
    void loadHTML(const std::string& html, const std::string& baseURL) override;
    void reload() override;
    void evaluateJavaScript(const std::string& script, std::function<void()> ended) override;
    void callAsyncFunction(const std::string& body, std::function<void(std::optional<nlohmann::json>)> done) override;
    void setDocumentStartScript(const std::string& script) override;
    double pageZoom() const override;
    void setPageZoom(double zoom) override;
    void executeEditingCommand(const std::string& command) override;

    WKWebView* view() const { return view_; }

private:
    OrvaneDownloadDelegate* downloads_;
    OrvaneNavigationDelegate* navigation_;
    OrvaneUIDelegate* ui_;
    OrvaneScriptMessageHandler* messages_;  // nil without a bridge handler
    WKUserContentController* contentController_;  // the view's, shared with its configuration
    WKWebView* view_;
    WKUserScript* startScript_;  // the document-start script now in the content controller, or nil
};

// The WKWebView behind a web view made by createMacWebView; nil for any other.
WKWebView* wkWebViewOf(platform::WebView& webView);

}  // namespace orvane::mac
