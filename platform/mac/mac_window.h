#pragma once

#import <AppKit/AppKit.h>

#include "platform/window.h"

namespace orvane::mac {

// A top-level NSWindow: titled, closable, miniaturizable, resizable, its content view reaching
// under the title bar. Its content is a plain container: the content web view fills it and
// follows its size; hidden web views lie beneath it, covered, and still render (for printing).
// The window is kept when closed (not released), so that its owner holds it for the whole run.
class MacWindow final : public platform::Window {
public:
    explicit MacWindow(const platform::WindowParameters& parameters);
    ~MacWindow() override;
    MacWindow(const MacWindow&) = delete;
    MacWindow& operator=(const MacWindow&) = delete;

    bool isVisible() const override;
    // Makes the window key, with the keys on its content web view, and orders it to the front.
    void present() override;
    void center() override;
    // The frame autosave name: AppKit moves the window to a frame kept under the name and keeps
    // its frame there as it changes.
    void rememberFrame(const std::string& name) override;
    void setContentWebView(platform::WebView& webView) override;
    void addHiddenWebView(platform::WebView& webView) override;
    void removeHiddenWebView(platform::WebView& webView) override;
    void minimise() override;
    // The window's zoom, which toggles between the standard frame and the user's.
    void toggleMaximise() override;
    void toggleFullScreen() override;
    // As the close button does: the last window closed starts the quit path.
    void close() override;

    NSWindow* nsWindow() const { return window_; }

private:
    NSView* placeFilling(NSView* view);

    NSWindow* window_;
    NSView* container_;
    NSView* content_ = nil;
};

// The NSWindow behind a window of this backend; nil for none or another kind.
NSWindow* nsWindowOf(platform::Window* window);

// Gives the keys to the window's initial first responder, the content web view, when no view
// of the window holds them: typing, the page's shortcuts and Edit's Cut to Select All reach
// the page without a click first. For the window's first show and the end of a sheet.
void focusInitialFirstResponder(NSWindow* window);

}  // namespace orvane::mac
