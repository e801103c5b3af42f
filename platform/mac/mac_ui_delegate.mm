#import "platform/mac/mac_ui_delegate.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#import <Foundation/NSArray.h>
#import <Foundation/NSString.h>
#import <Foundation/NSURL.h>
#import <Foundation/NSURLRequest.h>
#import <WebKit/WebKit.h>

#include "platform/gtk/answer_once.h"
#include "platform/mac/mac_text.h"
#include "platform/mac/mac_user_gesture.h"

namespace {

using Files = std::optional<std::vector<std::filesystem::path>>;

NSArray<NSURL*>* fileURLsOf(const std::vector<std::filesystem::path>& files) {
    NSMutableArray<NSURL*>* urls = [[NSMutableArray alloc] initWithCapacity:files.size()];
    for (const auto& file : files) [urls addObject:[NSURL fileURLWithPath:orvane::mac::foundationString(file.string())]];
    return urls;
}

}  // namespace

@implementation OrvaneUIDelegate

- (WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)navigationAction
                    windowFeatures:(WKWindowFeatures*)windowFeatures {
    if (orvane::platform::WebViewDelegate* delegate = self.delegate) {
        orvane::platform::NewWindowAction request;
        request.url = orvane::mac::urlText(navigationAction.request.URL);
        request.userGesture = orvane::mac::isUserGesture(navigationAction);
        delegate->requestNewWindow(request);
    }
    return nil;
}

- (void)webView:(WKWebView*)webView
    runJavaScriptAlertPanelWithMessage:(NSString*)message
                      initiatedByFrame:(WKFrameInfo*)frame
                     completionHandler:(void (^)(void))completionHandler {
    orvane::platform::WebViewDelegate* delegate = self.delegate;
    if (!delegate) return completionHandler();
    auto dismissed = [completionHandler] { completionHandler(); };
    delegate->alert(orvane::mac::utf8Text(message), orvane::gtk::answerOnce<>(dismissed, dismissed));
}

- (void)webView:(WKWebView*)webView
    runJavaScriptConfirmPanelWithMessage:(NSString*)message
                        initiatedByFrame:(WKFrameInfo*)frame
                       completionHandler:(void (^)(BOOL result))completionHandler {
    orvane::platform::WebViewDelegate* delegate = self.delegate;
    if (!delegate) return completionHandler(NO);
    auto answer = [completionHandler](bool confirmed) { completionHandler(confirmed); };
    auto unanswered = [completionHandler] { completionHandler(NO); };
    delegate->confirm(orvane::mac::utf8Text(message), orvane::gtk::answerOnce<bool>(answer, unanswered));
}

- (void)webView:(WKWebView*)webView
    runJavaScriptTextInputPanelWithPrompt:(NSString*)prompt
                              defaultText:(NSString*)defaultText
                         initiatedByFrame:(WKFrameInfo*)frame
                        completionHandler:(void (^)(NSString* result))completionHandler {
    orvane::platform::WebViewDelegate* delegate = self.delegate;
    if (!delegate) return completionHandler(nil);
    auto answer = [completionHandler](const std::optional<std::string>& text) {
        completionHandler(text ? orvane::mac::foundationString(*text) : nil);
    };
    auto unanswered = [completionHandler] { completionHandler(nil); };
    std::optional<std::string> initialText;
    if (defaultText) initialText = orvane::mac::utf8Text(defaultText);
    delegate->prompt(orvane::mac::utf8Text(prompt), initialText,
                     orvane::gtk::answerOnce<std::optional<std::string>>(answer, unanswered));
}

- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>* URLs))completionHandler {
    orvane::platform::WebViewDelegate* delegate = self.delegate;
    if (!delegate) return completionHandler(nil);
    auto answer = [completionHandler](const Files& files) { completionHandler(files ? fileURLsOf(*files) : nil); };
    auto unanswered = [completionHandler] { completionHandler(nil); };
    delegate->chooseFiles(parameters.allowsMultipleSelection, orvane::gtk::answerOnce<Files>(answer, unanswered));
}

@end
