#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/mac/mac_web_factory.h"
#include "platform/print.h"

namespace orvane::mac {

// Prints web views through -[WKWebView printOperationWithPrintInfo:] and NSPrintOperation, as a
// sheet on the parent's window. Each print starts from a copy of the application's shared
// print info with the page settings applied; when the person prints, the print info the panel
// ended with becomes the shared one, so the next print offers the same printer and paper.
// NSPrintOperation tells a print from a cancel but not a cancel from a failure: both end as
// Cancelled, and Failed is for a print that could not start (no window, no operation).
class MacPrintOperations final : public platform::PrintOperations {
public:
    explicit MacPrintOperations(NSWindowOf windowOf);

    void runPrintDialog(platform::WebView& webView, platform::Window& parent, const platform::PageSettings& settings,
                        const std::optional<std::string>& jobTitle,
                        std::function<void(platform::PrintOutcome)> ended) override;

    // For tests: in place of the panel, every print is saved as a PDF at `file`, without the
    // print or progress panel, as if the person had chosen Save as PDF. The shared print info
    // is left as it was. None brings the panel back.
    void printToFileInsteadOfDialog(std::optional<std::filesystem::path> file) { printToFile_ = std::move(file); }

private:
    NSWindowOf windowOf_;
    std::optional<std::filesystem::path> printToFile_;
};

}  // namespace orvane::mac
