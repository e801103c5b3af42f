#include "print/print_job.h"

#include <utility>

#include "platform/app_identity.h"
#include "print/print_content_policy.h"
#include "web/bundle_scheme_handler.h"
#include "web/farm_web_view.h"

namespace orvane {

std::shared_ptr<PrintJob> PrintJob::create(std::string html, std::string title,
                                           std::shared_ptr<platform::Window> window,
                                           std::shared_ptr<platform::SchemeHandler> scheme,
                                           platform::Platform& platform, platform::Orientation orientation) {
    std::shared_ptr<PrintJob> job(
        new PrintJob(std::move(html), std::move(title), orientation, std::move(window), platform));
    job->createPrintView(std::move(scheme));
    return job;
}

PrintJobFactory PrintJob::factory(platform::Platform& platform) {
    return [&platform](const std::string& html, const std::string& title, platform::Orientation orientation,
                       std::shared_ptr<platform::Window> window,
                       std::shared_ptr<platform::SchemeHandler> scheme) -> std::shared_ptr<HostedPrintJob> {
        return create(html, title, std::move(window), std::move(scheme), platform, orientation);
    };
}

static_assert(identity::isUnderScheme(PrintJob::kBaseURL));

platform::PageSettings PrintJob::defaultPageSettings() { return platform::PageSettings{}; }

platform::PageSettings PrintJob::pageSettings() const {
    platform::PageSettings settings = defaultPageSettings();
    settings.orientation = orientation;
    return settings;
}

PrintJob::PrintJob(std::string html, std::string title, platform::Orientation orientation,
                   std::shared_ptr<platform::Window> window, platform::Platform& platform)
    : html(std::move(html)), title(std::move(title)), orientation(orientation), window(std::move(window)),
      platform_(platform) {}

PrintJob::~PrintJob() {
    if (placed_) window->removeHiddenWebView(*printView_);
}

void PrintJob::createPrintView(std::shared_ptr<platform::SchemeHandler> scheme) {
    platform::WebViewConfiguration configuration;
    configuration.urlScheme = FarmWebView::kScheme;
    configuration.schemeHandler = std::move(scheme);
    // Nothing of the main view's storage, cookies or caches is seen or kept.
    configuration.persistentWebsiteDataStore = false;
    configuration.initialSize = kPrintViewSize;
    configuration.lightAppearance = true;
    configuration.javaScriptMarkupEnabled = false;
    // With the shell's content policy ahead of the document: nothing from outside.
    configuration.connectionHintsEnabled = false;
    printView_ = platform_.createWebView(configuration, *this);
}

std::function<void()> PrintJob::whileAlive(void (PrintJob::*action)()) {
    return [weak = weak_from_this(), action] {
        if (const auto job = weak.lock()) ((*job).*action)();
    };
}

void PrintJob::start() {
    window->addHiddenWebView(*printView_);
    placed_ = true;
    documentLoadPending_ = true;
    printView_->loadHTML(withPrintViewContentPolicy(html), kBaseURL);
    platform_.mainQueue().after(kFallbackSeconds, whileAlive(&PrintJob::beginPrinting));
}

void PrintJob::didFinishNavigation() {
    auto& mainQueue = platform_.mainQueue();
    // Whatever the fonts' promise gives, or if it fails, printing follows once it has settled.
    printView_->callAsyncFunction(kFontsReadyFunctionBody,
                                  [&mainQueue, settled = whileAlive(&PrintJob::beginPrinting)](auto) {
                                      mainQueue.after(kSettleSeconds, settled);
                                  });
}

void PrintJob::didFailNavigation() { beginPrinting(); }

platform::NavigationPolicy PrintJob::decidePolicyForNavigationAction(const platform::NavigationAction& action) {
    const bool isTheDocument = documentLoadPending_ && action.url == std::optional<std::string>(kBaseURL);
    documentLoadPending_ = false;
    return isTheDocument ? platform::NavigationPolicy::Allow : platform::NavigationPolicy::Cancel;
}

void PrintJob::beginPrinting() {
    if (started_) return;
    started_ = true;
    platform_.printOperations().runPrintDialog(*printView_, *window, pageSettings(), title,
                                               [weak = weak_from_this()](platform::PrintOutcome) {
                                                   if (const auto job = weak.lock()) job->printFinished();
                                               });
}

void PrintJob::printFinished() {
    if (placed_) {
        window->removeHiddenWebView(*printView_);
        placed_ = false;
    }
    // The host may release this job from within onDone: nothing of it is touched afterwards.
    if (const auto done = onDone) done();
}

}  // namespace orvane
