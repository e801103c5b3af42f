/*
 * Keeps the arguments of web view calls in public members and notes most of the calls in a CallLog
 * that the caller supplies, so a test can check both the details and the order. Nothing is loaded
 * or run. Callbacks passed with scripts and async functions are held in `evaluations` and
 * `asyncCalls` until the test runs them by index, which lets it choose when, or whether, an answer
 * arrives.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/web_view.h"
#include "tests/support/call_log.h"

namespace orvane::test_support {

// A web view that records what it is asked; a test plays the engine's side through `delegate`.
class FakeWebView : public platform::WebView {
public:
    struct Evaluation {
        std::string script;
        std::function<void()> ended;
    };
    struct AsyncCall {
        std::string body;
        std::function<void(std::optional<nlohmann::json>)> done;
    };

    // The delegate and the log are kept by reference, so both must outlive this object.
    FakeWebView(platform::WebViewConfiguration configuration, platform::WebViewDelegate& delegate, CallLog& log)
        : configuration(std::move(configuration)), delegate(delegate), log_(log) {}

    void load(const std::string& url, double timeoutSeconds) override {
        loads.push_back(url);
        loadTimeout = timeoutSeconds;
        log_.add("webView.load " + url);
    }
    void loadHTML(const std::string& html, const std::string& baseURL) override {
        loadedHTML.emplace_back(html, baseURL);
        log_.add("webView.loadHTML " + baseURL);
    }
    void reload() override {
        ++reloads;
        log_.add("webView.reload");
    }
    void evaluateJavaScript(const std::string& script, std::function<void()> ended) override {
        evaluations.push_back({script, std::move(ended)});
        log_.add("webView.evaluate");
    }
    void callAsyncFunction(const std::string& body,
                           std::function<void(std::optional<nlohmann::json>)> done) override {
        asyncCalls.push_back({body, std::move(done)});
        log_.add("webView.callAsyncFunction");
    }
    void setDocumentStartScript(const std::string& script) override {
        // Overwrites the script given at construction, so `configuration` holds the one now in
        // force; earlier scripts are not kept.
        configuration.documentStartScript = script;
        log_.add("webView.setDocumentStartScript");
    }
    double pageZoom() const override { return zoom; }
    // Zoom changes are not logged, so they do not show up in a test's expected call list.
    void setPageZoom(double value) override { zoom = value; }
    void executeEditingCommand(const std::string& command) override {
        editingCommands.push_back(command);
        log_.add("webView.executeEditingCommand " + command);
    }

    // Settles the async call at `index` with `result` as the engine would, once.
    void settleAsyncCall(size_t index, std::optional<nlohmann::json> result) {
        // The callback is moved out and its slot cleared before it runs. A second settle of the
        // same index then does nothing, and a callback that makes another async call may grow the
        // vector without disturbing the function being run. An index that was not recorded makes
        // `at` throw std::out_of_range.
        auto done = std::move(asyncCalls.at(index).done);
        asyncCalls.at(index).done = nullptr;
        if (done) done(std::move(result));
    }

    // Ends the evaluation at `index` as the engine would, once.
    void endEvaluation(size_t index) {
        // Same order as in settleAsyncCall, for the same reasons: take, clear, then call.
        auto ended = std::move(evaluations.at(index).ended);
        evaluations.at(index).ended = nullptr;
        if (ended) ended();
    }

    platform::WebViewConfiguration configuration;
    platform::WebViewDelegate& delegate;
    std::vector<std::string> loads;
    double loadTimeout = 0;
    std::vector<std::pair<std::string, std::string>> loadedHTML;
    int reloads = 0;
    std::vector<Evaluation> evaluations;
    std::vector<AsyncCall> asyncCalls;
    double zoom = 1.0;
    std::vector<std::string> editingCommands;

private:
    CallLog& log_;
};

}  // namespace orvane::test_support
