#include "platform/mac/mac_web_view.h"

#include <array>
#include <utility>

#import <Foundation/NSArray.h>
#import <Foundation/NSError.h>
#import <Foundation/NSGeometry.h>
#import <Foundation/NSString.h>
#import <Foundation/NSURL.h>
#import <Foundation/NSURLRequest.h>
#import <WebKit/WebKit.h>

#import "platform/mac/mac_download_delegate.h"
#include "platform/mac/mac_json.h"
#import "platform/mac/mac_navigation_delegate.h"
#import "platform/mac/mac_script_message_handler.h"
#include "platform/mac/mac_text.h"
#import "platform/mac/mac_ui_delegate.h"
#include "platform/mac/mac_web_view_configuration.h"
#include "platform/mac/web_side.h"

namespace orvane::mac {
namespace {

// The seam's editing commands as the responder actions AppKit sends for the Edit menu. WKWebView
// answers cut:, copy:, paste: and selectAll: itself; undo: and redo: reach the window, whose undo
// manager holds the page's edits. AppKit's headers declare none of them as methods.
SEL actionForEditingCommand(const std::string& command) {
    static constexpr std::array<std::pair<const char*, const char*>, 6> actions{{
        {"Undo", "undo:"},
        {"Redo", "redo:"},
        {"Cut", "cut:"},
        {"Copy", "copy:"},
        {"Paste", "paste:"},
        {"SelectAll", "selectAll:"},
    }};
    for (const auto& [name, action] : actions)
        if (command == name) return NSSelectorFromString(foundationString(action));
    return nullptr;
}

}  // namespace

MacWebView::MacWebView(const platform::WebViewConfiguration& configuration, platform::WebViewDelegate& delegate)
    : downloads_([[OrvaneDownloadDelegate alloc] initWithDelegate:delegate]),
      navigation_([[OrvaneNavigationDelegate alloc] initWithDelegate:delegate
                                                           downloads:downloads_
                                                           ownScheme:configuration.urlScheme]),
      ui_([[OrvaneUIDelegate alloc] initWithDelegate:delegate]),
      messages_(nil),
      contentController_(nil),
      view_(nil),
      startScript_(nil) {
    WKWebViewConfiguration* webKit = makeWebKitConfiguration(configuration);
    contentController_ = webKit.userContentController;
    if (const auto& name = configuration.scriptMessageHandlerWithReply) {
        messages_ = [[OrvaneScriptMessageHandler alloc] initWithDelegate:delegate];
        [contentController_ addScriptMessageHandlerWithReply:messages_
                                                contentWorld:WKContentWorld.pageWorld
                                                        name:foundationString(*name)];
    }
    if (configuration.documentStartScript) setDocumentStartScript(*configuration.documentStartScript);
    const platform::Size size = configuration.initialSize;
    view_ = [[WKWebView alloc] initWithFrame:NSMakeRect(0, 0, size.width, size.height) configuration:webKit];
    applyViewSettings(view_, configuration);
    view_.navigationDelegate = navigation_;
    view_.UIDelegate = ui_;
}

// WebKit holds the message handler, and downloads their delegate, beyond this view's life.
MacWebView::~MacWebView() {
    view_.navigationDelegate = nil;
    view_.UIDelegate = nil;
    [contentController_ removeAllScriptMessageHandlers];
    [downloads_ detach];
    [navigation_ detach];
    [ui_ detach];
    [messages_ detach];
}

void MacWebView::load(const std::string& url, double timeoutSeconds) {
    NSURL* address = [NSURL URLWithString:foundationString(url)];
    if (!address) return;
    [view_ loadRequest:[NSURLRequest requestWithURL:address
                                        cachePolicy:NSURLRequestUseProtocolCachePolicy
                                    timeoutInterval:timeoutSeconds]];
}

void MacWebView::loadHTML(const std::string& html, const std::string& baseURL) {
    NSURL* base = baseURL.empty() ? nil : [NSURL URLWithString:foundationString(baseURL)];
    [view_ loadHTMLString:foundationString(html) baseURL:base];
}

void MacWebView::reload() { [view_ reload]; }

void MacWebView::evaluateJavaScript(const std::string& script, std::function<void()> ended) {
    [view_ evaluateJavaScript:foundationString(script)
            completionHandler:^(id, NSError*) {
              if (ended) ended();
            }];
}

// In the page's own world and main frame, where the page's functions live.
void MacWebView::callAsyncFunction(const std::string& body, std::function<void(std::optional<nlohmann::json>)> done) {
    [view_ callAsyncJavaScript:foundationString(body)
                     arguments:nil
                       inFrame:nil
                inContentWorld:WKContentWorld.pageWorld
             completionHandler:^(id result, NSError* error) {
               if (!done) return;
               done(error ? std::nullopt : jsonFromFoundation(result));
             }];
}

// A content controller removes scripts only all at once, so the others are put back as they were.
void MacWebView::setDocumentStartScript(const std::string& script) {
    NSArray<WKUserScript*>* scripts = contentController_.userScripts;
    [contentController_ removeAllUserScripts];
    for (WKUserScript* kept in scripts)
        if (kept != startScript_) [contentController_ addUserScript:kept];
    startScript_ = makeDocumentStartScript(script);
    [contentController_ addUserScript:startScript_];
}

double MacWebView::pageZoom() const { return view_.pageZoom; }

void MacWebView::setPageZoom(double zoom) { view_.pageZoom = zoom; }

void MacWebView::executeEditingCommand(const std::string& command) {
    if (SEL action = actionForEditingCommand(command)) [view_ tryToPerform:action with:nil];
}

std::unique_ptr<platform::WebView> createMacWebView(const platform::WebViewConfiguration& configuration,
                                                    platform::WebViewDelegate& delegate) {
    return std::make_unique<MacWebView>(configuration, delegate);
}

WKWebView* wkWebViewOf(platform::WebView& webView) {
    auto* macWebView = dynamic_cast<MacWebView*>(&webView);
    return macWebView ? macWebView->view() : nil;
}

NSView* viewOf(platform::WebView& webView) { return wkWebViewOf(webView); }

}  // namespace orvane::mac
