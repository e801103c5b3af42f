#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/print.h"

namespace orvane::mac {

// Prints web views through -[WKWebView printOperationWithPrintInfo:] and NSPrintOperation, as a
// sheet on the window that shows the printed view: the parent, in every print the core makes
// (the main view fills it, and a print view is placed in it, hidden, before it is printed). Each print starts from a copy of the application's shared
// print info with the page settings applied; when the person prints, the print info the panel
// ended with becomes the shared one, so the next print offers the same printer and paper.
// NSPrintOperation tells a print from a cancel but not a cancel from a failure: both end as
// Cancelled, and Failed is for a print that could not start (no window, no operation).
class MacPrintOperations final : public platform::PrintOperations {
public:
    void runPrintDialog(platform::WebView& webView, platform::Window& parent, const platform::PageSettings& settings,
                        const std::optional<std::string>& jobTitle,
                        std::function<void(platform::PrintOutcome)> ended) override;

    // For tests: in place of the panel, every print is saved as a PDF at `file`, without the
    // print or progress panel, as if the person had chosen Save as PDF. The shared print info
    // is left as it was. None brings the panel back.
    void printToFileInsteadOfDialog(std::optional<std::filesystem::path> file) { printToFile_ = std::move(file); }

private:
    std::optional<std::filesystem::path> printToFile_;
};

}  // namespace orvane::mac
