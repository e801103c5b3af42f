/*
 * Stands in for a platform window without showing anything: calls change public fields that a test
 * can read or set, and leave a line in a CallLog. Since the log is passed in by reference, calls
 * on several fakes can share one log and be checked for their order.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/window.h"
#include "tests/fakes/call_log.h"

namespace orvane::fakes {

class FakeWindow : public platform::Window {
public:
    FakeWindow(platform::WindowParameters parameters, CallLog& log) : parameters(std::move(parameters)), log_(log) {}

    // Becomes true only through makeKeyAndOrderFront() or the test; performClose() and
    // miniaturize() leave it as it is.
    bool isVisible() const override { return visible; }
    void makeKeyAndOrderFront() override {
        visible = true;
        ++timesOrderedFront;
        log_.add("window.makeKeyAndOrderFront");
    }
    void center() override { log_.add("window.center"); }
    void setFrameAutosaveName(const std::string& name) override {
        frameAutosaveName = name;
        log_.add("window.setFrameAutosaveName " + name);
    }
    void setContentWebView(platform::WebView& webView) override {
        // Only the address is kept, so the view must outlive any use of it through this field.
        content = &webView;
        log_.add("window.setContentWebView");
    }
    void addHiddenWebView(platform::WebView& webView) override {
        hiddenViews.push_back(&webView);
        log_.add("window.addHiddenWebView");
    }
    void removeHiddenWebView(platform::WebView& webView) override {
        // Removes every entry for this view; a view that was not added changes nothing but is
        // still logged.
        std::erase(hiddenViews, &webView);
        log_.add("window.removeHiddenWebView");
    }
    void miniaturize() override { log_.add("window.miniaturize"); }
    void zoom() override { log_.add("window.zoom"); }
    void toggleFullScreen() override { log_.add("window.toggleFullScreen"); }
    void performClose() override { log_.add("window.performClose"); }

    platform::WindowParameters parameters;
    bool visible = false;
    int timesOrderedFront = 0;
    std::string frameAutosaveName;
    platform::WebView* content = nullptr;
    std::vector<platform::WebView*> hiddenViews;

private:
    // Not owned: the log must outlive the window.
    CallLog& log_;
};

}  // namespace orvane::fakes
