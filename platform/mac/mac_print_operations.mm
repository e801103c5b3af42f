#include "platform/mac/mac_print_operations.h"

#include <utility>

#import <AppKit/NSPrintInfo.h>
#import <AppKit/NSPrintOperation.h>
#import <Foundation/NSDictionary.h>
#import <Foundation/NSString.h>
#import <Foundation/NSURL.h>
#import <WebKit/WebKit.h>
#import <dispatch/dispatch.h>

#import <AppKit/NSView.h>

#include "platform/mac/mac_text.h"
#include "platform/mac/mac_web_view.h"
#include "platform/mac/web_side.h"

namespace {

using Ended = std::function<void(orvane::platform::PrintOutcome)>;

// The seam promises the end on a later turn of the main loop; a print without panels may end
// before runOperationModalForWindow returns.
void endLater(const Ended& ended, orvane::platform::PrintOutcome outcome) {
    if (!ended) return;
    dispatch_async(dispatch_get_main_queue(), ^{
      ended(outcome);
    });
}

NSPrintingPaginationMode paginationOf(orvane::platform::Pagination pagination) {
    switch (pagination) {
    case orvane::platform::Pagination::Automatic:
        return NSPrintingPaginationModeAutomatic;
    case orvane::platform::Pagination::Fit:
        return NSPrintingPaginationModeFit;
    case orvane::platform::Pagination::Clip:
        return NSPrintingPaginationModeClip;
    }
    return NSPrintingPaginationModeAutomatic;
}

// A copy of the shared print info; should the copy not be print info, the shared one itself.
NSPrintInfo* printInfoFor(const orvane::platform::PageSettings& page) {
    NSPrintInfo* shared = NSPrintInfo.sharedPrintInfo;
    id copy = [shared copy];
    NSPrintInfo* info = [copy isKindOfClass:[NSPrintInfo class]] ? copy : shared;
    info.topMargin = page.topMargin;
    info.bottomMargin = page.bottomMargin;
    info.leftMargin = page.leftMargin;
    info.rightMargin = page.rightMargin;
    info.horizontalPagination = paginationOf(page.horizontalPagination);
    info.verticalPagination = paginationOf(page.verticalPagination);
    info.horizontallyCentered = page.horizontallyCentered;
    info.verticallyCentered = page.verticallyCentered;
    info.orientation = page.orientation == orvane::platform::Orientation::Landscape ? NSPaperOrientationLandscape
                                                                                     : NSPaperOrientationPortrait;
    return info;
}

void saveAsPDF(NSPrintInfo* info, const std::filesystem::path& file) {
    info.jobDisposition = NSPrintSaveJob;
    [info.dictionary setObject:[NSURL fileURLWithPath:orvane::mac::foundationString(file.string())]
                        forKey:NSPrintJobSavingURL];
}

}  // namespace

// The end of one print operation. The operation hands it back as its context when the sheet
// ends, which is what keeps it alive until then.
@interface OrvanePrintRun : NSObject
- (instancetype)initWithEnded:(Ended)ended adoptsChoices:(BOOL)adoptsChoices;
- (void)printOperationDidRun:(NSPrintOperation*)printOperation success:(BOOL)success contextInfo:(void*)contextInfo;
@end

@implementation OrvanePrintRun {
    Ended _ended;
    BOOL _adoptsChoices;
}

- (instancetype)initWithEnded:(Ended)ended adoptsChoices:(BOOL)adoptsChoices {
    if ((self = [super init])) {
        _ended = std::move(ended);
        _adoptsChoices = adoptsChoices;
    }
    return self;
}

- (void)printOperationDidRun:(NSPrintOperation*)printOperation success:(BOOL)success contextInfo:(void*)contextInfo {
    OrvanePrintRun* run = (__bridge_transfer OrvanePrintRun*)contextInfo;  // released as this returns
    if (success && _adoptsChoices) NSPrintInfo.sharedPrintInfo = [printOperation.printInfo copy];
    endLater(run->_ended, success ? orvane::platform::PrintOutcome::Printed : orvane::platform::PrintOutcome::Cancelled);
}

@end

namespace orvane::mac {

void MacPrintOperations::runPrintDialog(platform::WebView& webView, platform::Window& /*parent*/,
                                        const platform::PageSettings& settings,
                                        const std::optional<std::string>& jobTitle, Ended ended) {
    WKWebView* view = wkWebViewOf(webView);
    NSWindow* window = view.window;
    if (!view || !window) return endLater(ended, platform::PrintOutcome::Failed);
    NSPrintInfo* info = printInfoFor(settings);
    if (printToFile_) saveAsPDF(info, *printToFile_);
    NSPrintOperation* operation = [view printOperationWithPrintInfo:info];
    if (!operation) return endLater(ended, platform::PrintOutcome::Failed);
    if (jobTitle && !jobTitle->empty()) operation.jobTitle = foundationString(*jobTitle);
    operation.showsPrintPanel = !printToFile_;
    operation.showsProgressPanel = !printToFile_;
    // WebKit's print view has no size of its own until it is given the web view's.
    operation.view.frame = view.bounds;
    OrvanePrintRun* run = [[OrvanePrintRun alloc] initWithEnded:std::move(ended) adoptsChoices:!printToFile_];
    [operation runOperationModalForWindow:window
                                 delegate:run
                           didRunSelector:@selector(printOperationDidRun:success:contextInfo:)
                              contextInfo:(__bridge_retained void*)run];
}

std::unique_ptr<platform::PrintOperations> createMacPrintOperations() { return std::make_unique<MacPrintOperations>(); }

}  // namespace orvane::mac
