#import "platform/mac/mac_download_delegate.h"

#include <filesystem>
#include <optional>

#import <Foundation/NSString.h>
#import <Foundation/NSURL.h>
#import <WebKit/WebKit.h>

#include "platform/gtk/answer_once.h"
#include "platform/mac/mac_text.h"

@implementation OrvaneDownloadDelegate

- (void)download:(WKDownload*)download
    decideDestinationUsingResponse:(NSURLResponse*)response
                 suggestedFilename:(NSString*)suggestedFilename
                 completionHandler:(void (^)(NSURL* destination))completionHandler {
    orvane::platform::WebViewDelegate* delegate = self.delegate;
    if (!delegate) return completionHandler(nil);
    auto answer = [completionHandler](std::optional<std::filesystem::path> destination) {
        completionHandler(destination ? [NSURL fileURLWithPath:orvane::mac::foundationString(destination->string())]
                                      : nil);
    };
    auto unanswered = [completionHandler] { completionHandler(nil); };
    delegate->decideDownloadDestination(orvane::mac::utf8Text(suggestedFilename),
                                        orvane::gtk::answerOnce<std::optional<std::filesystem::path>>(answer, unanswered));
}

@end
