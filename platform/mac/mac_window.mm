#import "platform/mac/mac_window.h"

#import "platform/mac/foundation_values.h"
#import "platform/mac/web_side.h"

namespace orvane::mac {

namespace {

constexpr NSWindowStyleMask kStyle = NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                     NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable |
                                     NSWindowStyleMaskFullSizeContentView;

NSColor* nsColor(const platform::Color& color) {
    return [NSColor colorWithCalibratedRed:color.red green:color.green blue:color.blue alpha:color.alpha];
}

}  // namespace

MacWindow::MacWindow(const platform::WindowParameters& parameters)
    : window_([[NSWindow alloc] initWithContentRect:NSMakeRect(0, 0, parameters.contentSize.width,
                                                               parameters.contentSize.height)
                                          styleMask:kStyle
                                            backing:NSBackingStoreBuffered
                                              defer:NO]) {
    window_.title = nsString(parameters.title);
    window_.minSize = NSMakeSize(parameters.minimumSize.width, parameters.minimumSize.height);
    window_.backgroundColor = nsColor(parameters.backgroundColor);
    window_.titlebarAppearsTransparent = NO;
    // Under ARC the owner's reference keeps the window; a window released when closed would be
    // released twice.
    window_.releasedWhenClosed = NO;

    container_ = [[NSView alloc] initWithFrame:[window_ contentRectForFrameRect:window_.frame]];
    container_.autoresizesSubviews = YES;
    window_.contentView = container_;
}

MacWindow::~MacWindow() {
    // The window may outlive this object in AppKit's lists; it shows nothing of ours after.
    window_.contentView = nil;
}

bool MacWindow::isVisible() const { return window_.isVisible; }

void MacWindow::present() {
    focusInitialFirstResponder(window_);
    [window_ makeKeyAndOrderFront:nil];
}

void MacWindow::center() { [window_ center]; }

void MacWindow::rememberFrame(const std::string& name) { [window_ setFrameAutosaveName:nsString(name)]; }

NSView* MacWindow::placeFilling(NSView* view) {
    view.frame = container_.bounds;
    view.autoresizingMask = NSViewWidthSizable | NSViewHeightSizable;
    return view;
}

void MacWindow::setContentWebView(platform::WebView& webView) {
    NSView* view = viewOf(webView);
    if (!view || view == content_) return;
    if (content_ && content_.superview == container_) [content_ removeFromSuperview];
    content_ = placeFilling(view);
    [container_ addSubview:content_];
    window_.initialFirstResponder = content_;
}

void MacWindow::addHiddenWebView(platform::WebView& webView) {
    NSView* view = viewOf(webView);
    if (!view || view == content_ || view.superview == container_) return;
    // Beneath the content, which covers it: it takes no click, and it is in no key-view loop.
    [container_ addSubview:placeFilling(view) positioned:NSWindowBelow relativeTo:content_];
}

void MacWindow::removeHiddenWebView(platform::WebView& webView) {
    NSView* view = viewOf(webView);
    if (!view || view == content_ || view.superview != container_) return;
    [view removeFromSuperview];
    // A removed view that held the keys leaves them with the window.
    focusInitialFirstResponder(window_);
}

void MacWindow::minimise() { [window_ miniaturize:nil]; }

void MacWindow::toggleMaximise() { [window_ zoom:nil]; }

void MacWindow::toggleFullScreen() { [window_ toggleFullScreen:nil]; }

void MacWindow::close() { [window_ performClose:nil]; }

NSWindow* nsWindowOf(platform::Window* window) {
    auto* mac = dynamic_cast<MacWindow*>(window);
    return mac ? mac->nsWindow() : nil;
}

// A window whose views hold no keys is its own first responder.
void focusInitialFirstResponder(NSWindow* window) {
    NSResponder* holder = window.firstResponder;
    if ((holder == nil || holder == window) && window.initialFirstResponder) {
        [window makeFirstResponder:window.initialFirstResponder];
    }
}

}  // namespace orvane::mac
