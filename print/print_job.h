#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "web/hosted_print_job.h"

namespace orvane {

// One HTML print from start to end. The document is rendered in a hidden web view of its own,
// beneath the window's content, that reaches the web application's files through a scheme
// handler of its own and keeps nothing of the main view's stored data. The document's own
// scripts never run there and it navigates nowhere: what the page hands over may hold values
// from a hand-made farm document or back-up, so the view shows it and nothing else. Printing begins once:
// 0.25 s after the document's fonts are ready, at once when the load fails, or 5.0 s after
// start() whatever happened. The job ends, removing its view and calling `onDone`, when the
// print dialog has ended, printed or not.
class PrintJob final : public HostedPrintJob,
                       public platform::WebViewDelegate,
                       public std::enable_shared_from_this<PrintJob> {
public:
    static constexpr const char* kBaseURL = "kestovar-farm://app/";
    // Run as an async function, so that the answer waits for the promise: an evaluated script
    // would report the promise itself at once.
    static constexpr const char* kFontsReadyFunctionBody =
        "return document.fonts ? document.fonts.ready.then(() => true) : true;";
    static constexpr double kSettleSeconds = 0.25;
    static constexpr double kFallbackSeconds = 5.0;
    static constexpr platform::Size kPrintViewSize{540, 720};

    // The job and its print view. The platform must outlive the job.
    static std::shared_ptr<PrintJob> create(std::string html, std::string title,
                                            std::shared_ptr<platform::Window> window,
                                            std::shared_ptr<platform::SchemeHandler> scheme,
                                            platform::Platform& platform,
                                            platform::Orientation orientation = platform::Orientation::Portrait);
    // Makes jobs on `platform` for the web host.
    static PrintJobFactory factory(platform::Platform& platform);
    // The page settings of every print, this job's and the main view's; a job turns the page
    // across when its document asks for it.
    static platform::PageSettings defaultPageSettings();
    platform::PageSettings pageSettings() const;

    ~PrintJob() override;
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    const std::string html;
    const std::string title;
    const platform::Orientation orientation;
    // Held for the length of the print: the dialog's parent and the print view's place.
    const std::shared_ptr<platform::Window> window;

    platform::WebView& printView() { return *printView_; }
    bool started() const { return started_; }

    // Places the print view, loads the document and arms the fallback.
    void start() override;
    void didFinishNavigation() override;
    void didFailNavigation() override;
    // The document's own load is the print view's one navigation: a refresh, a frame, a link or
    // a form goes nowhere and opens nothing.
    platform::NavigationPolicy decidePolicyForNavigationAction(const platform::NavigationAction& action) override;
    // The print dialog has ended, whatever its outcome.
    void printFinished();

private:
    PrintJob(std::string html, std::string title, platform::Orientation orientation,
             std::shared_ptr<platform::Window> window, platform::Platform& platform);
    void createPrintView(std::shared_ptr<platform::SchemeHandler> scheme);
    void beginPrinting();
    // Runs `action` on this job if it still exists when a deferred callback fires.
    std::function<void()> whileAlive(void (PrintJob::*action)());

    platform::Platform& platform_;
    std::unique_ptr<platform::WebView> printView_;
    bool placed_ = false;
    bool started_ = false;
    bool documentLoadPending_ = false;
};

}  // namespace orvane
