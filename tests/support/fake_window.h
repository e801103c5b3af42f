/*
 * Stands in for a window by keeping simple state, such as visibility, content and hidden views,
 * and by noting requests in the caller's CallLog. Nothing is drawn, and geometry requests such as
 * centring leave only a log entry. The log is held by reference and must outlive the window.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/window.h"
#include "tests/support/call_log.h"

namespace orvane::test_support {

class FakeWindow : public platform::Window {
public:
    FakeWindow(platform::WindowParameters parameters, CallLog& log) : parameters(std::move(parameters)), log_(log) {}

    bool isVisible() const override { return visible; }
    void present() override {
        visible = true;
        ++timesPresented;
        log_.add("window.present");
    }
    void center() override { log_.add("window.center"); }
    void rememberFrame(const std::string& name) override {
        rememberedFrameName = name;
        log_.add("window.rememberFrame " + name);
    }
    void setContentWebView(platform::WebView& webView) override {
        content = &webView;
        log_.add("window.setContentWebView");
    }
    void addHiddenWebView(platform::WebView& webView) override {
        hiddenViews.push_back(&webView);
        log_.add("window.addHiddenWebView");
    }
    void removeHiddenWebView(platform::WebView& webView) override {
        // Erases by address. A view that was not added leaves the list as it was, yet the call is
        // still logged.
        std::erase(hiddenViews, &webView);
        log_.add("window.removeHiddenWebView");
    }
    void minimise() override { log_.add("window.minimise"); }
    void toggleMaximise() override { log_.add("window.toggleMaximise"); }
    void toggleFullScreen() override { log_.add("window.toggleFullScreen"); }
    // `visible` keeps its value here, so a test has to look for a close in the log.
    void close() override { log_.add("window.close"); }

    platform::WindowParameters parameters;
    bool visible = false;
    int timesPresented = 0;
    std::string rememberedFrameName;
    // These web view pointers do not own their targets; they may be followed only while the views
    // themselves live.
    platform::WebView* content = nullptr;
    std::vector<platform::WebView*> hiddenViews;

private:
    CallLog& log_;
};

}  // namespace orvane::test_support
