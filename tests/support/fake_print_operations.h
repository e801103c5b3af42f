#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/print.h"
#include "tests/support/call_log.h"

namespace orvane::test_support {

// Records every print dialog it is asked to run; the test plays the person and ends each
// dialog, once, with the outcome it chooses.
class FakePrintOperations : public platform::PrintOperations {
public:
    struct Dialog {
        platform::WebView* webView = nullptr;
        platform::Window* parent = nullptr;
        platform::PageSettings settings;
        std::optional<std::string> jobTitle;
        std::function<void(platform::PrintOutcome)> ended;
    };

    explicit FakePrintOperations(CallLog& log) : log_(log) {}

    void runPrintDialog(platform::WebView& webView, platform::Window& parent, const platform::PageSettings& settings,
                        const std::optional<std::string>& jobTitle,
                        std::function<void(platform::PrintOutcome)> ended) override {
        dialogs.push_back({&webView, &parent, settings, jobTitle, std::move(ended)});
        log_.add("print.runPrintDialog");
    }

    // Ends the dialog at `index` as the platform would, once.
    void end(size_t index, platform::PrintOutcome outcome = platform::PrintOutcome::Printed) {
        auto ended = std::move(dialogs.at(index).ended);
        dialogs.at(index).ended = nullptr;
        if (ended) ended(outcome);
    }

    std::vector<Dialog> dialogs;

private:
    CallLog& log_;
};

}  // namespace orvane::test_support
