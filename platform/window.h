#pragma once

#include <string>

#include "platform/geometry.h"

namespace orvane::platform {

struct WebView;

struct WindowParameters {
    Size contentSize;
    Size minimumSize;  // none: the platform's least
    std::string title;
    Color backgroundColor;
};

// One top-level window. It stays hidden until presented.
struct Window {
    virtual bool isVisible() const = 0;
    virtual void present() = 0;
    virtual void center() = 0;
    // Keeps the window's frame under this name across runs, and applies a frame kept earlier.
    virtual void rememberFrame(const std::string& name) = 0;
    // The web view fills the window's content and follows its size.
    virtual void setContentWebView(WebView& webView) = 0;
    // A web view that renders beneath the content, covered by it (for printing).
    virtual void addHiddenWebView(WebView& webView) = 0;
    virtual void removeHiddenWebView(WebView& webView) = 0;
    virtual void minimise() = 0;
    virtual void toggleMaximise() = 0;
    virtual void toggleFullScreen() = 0;
    virtual void close() = 0;
    virtual ~Window() = default;
};

}  // namespace orvane::platform
