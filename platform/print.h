#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvane::platform {

struct WebView;
struct Window;

// How content meets the page along one direction.
enum class Pagination {
    Automatic = 0,  // the content runs over as many pages as it needs
    Fit = 1,        // the content is scaled to the page's printable extent
    Clip = 2,
};

enum class Orientation { Portrait = 0, Landscape = 1 };

// The page settings of every print the application makes. The paper, the printer and
// everything else not here come from the application's shared print settings, which the
// backend keeps for the run.
struct PageSettings {
    double topMargin = 36.0;  // points
    double bottomMargin = 36.0;
    double leftMargin = 36.0;
    double rightMargin = 36.0;
    Pagination horizontalPagination = Pagination::Fit;
    Pagination verticalPagination = Pagination::Automatic;
    bool horizontallyCentered = false;
    bool verticallyCentered = false;
    Orientation orientation = Orientation::Portrait;
    bool operator==(const PageSettings&) const = default;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// Printing what a web view shows.
struct PrintOperations {
    // Shows the print dialog for `webView`, modal on `parent`, starting from a copy of the
    // application's shared print settings with `settings` applied; `jobTitle`, when given,
    // names the job. What the person chooses in the dialog (printer, paper and the rest)
    // becomes the shared settings, so the next print offers it. `ended` (may be empty) is
    // called exactly once, on a later turn of the main loop, when the print has ended:
    // printed, cancelled or failed. `webView` must outlive that call.
    virtual void runPrintDialog(WebView& webView, Window& parent, const PageSettings& settings,
                                const std::optional<std::string>& jobTitle,
                                std::function<void(PrintOutcome)> ended) = 0;
    virtual ~PrintOperations() = default;
};

}  // namespace orvane::platform
