#include "web/farm_web_view.h"

#include "store/farm_store.h"
#include "web/bootstrap_script.h"
#include "web/bridge_dispatcher.h"
#include "web/bundle_scheme_handler.h"
#include "web/export_saver.h"

namespace orvane {

namespace {

constexpr double kLoadTimeoutSeconds = 60.0;
constexpr double kFlushSettleSeconds = 0.15;
constexpr double kFlushTimeoutSeconds = 1.0;
constexpr platform::Color kUnderPageBackground{0.114, 0.137, 0.153, 1.0};

std::filesystem::path webFolder(platform::Platform& platform) {
    const auto resources = platform.resourcesFolder().value_or(std::filesystem::path{});
    return (resources / "web" / "").lexically_normal();
}

}  // namespace

FarmWebView::FarmWebView(platform::Platform& platform, FarmStore& store)
    : platform_(platform),
      exportSaver_(std::make_unique<ExportSaver>(platform.panels())),
      bridge_(std::make_unique<BridgeDispatcher>(
          store, platform.mainQueue(),
          [this](const nlohmann::json& message, platform::ScriptMessageReply reply) {
              exportSaver_->save(message, window.lock(), std::move(reply));
          },
          [](std::optional<std::string> /*html*/, std::string /*title*/) {})) {
    webView_ = platform.createWebView(makeConfiguration(store), *this);
}

FarmWebView::~FarmWebView() = default;

platform::WebViewConfiguration FarmWebView::makeConfiguration(FarmStore& store) const {
    platform::WebViewConfiguration configuration;
    configuration.urlScheme = kScheme;
    configuration.schemeHandler =
        std::make_shared<BundleSchemeHandler>(webFolder(platform_), platform_.typeRegistry());
    configuration.persistentWebsiteDataStore = true;
    configuration.javaScriptCanOpenWindowsAutomatically = false;
    configuration.elementFullscreenEnabled = true;
    // The document is read once, here: reloads later in the run get this same text.
    configuration.documentStartScript = bootstrapScript(store.documentPath());
    configuration.scriptMessageHandlerWithReply = kBridgeName;
    configuration.initialSize = {1320, 860};
    configuration.allowsMagnification = true;
    configuration.allowsBackForwardNavigationGestures = false;
    configuration.underPageBackgroundColor = kUnderPageBackground;
    return configuration;
}

void FarmWebView::load() { webView_->load(kApplicationURL, kLoadTimeoutSeconds); }

void FarmWebView::flush(std::function<void()> completion) {
    auto done = std::make_shared<bool>(false);
    auto finish = [done, completion = std::move(completion)] {
        if (*done) return;
        *done = true;
        completion();
    };
    auto& mainQueue = platform_.mainQueue();
    webView_->evaluateJavaScript(kFlushScript, [&mainQueue, finish] { mainQueue.after(kFlushSettleSeconds, finish); });
    mainQueue.after(kFlushTimeoutSeconds, finish);
}

void FarmWebView::didFinishNavigation() {
    if (loadedOnce_) return;
    loadedOnce_ = true;
    if (onFirstLoad) onFirstLoad();
}

void FarmWebView::webContentProcessDidTerminate() { webView_->reload(); }

void FarmWebView::didReceiveScriptMessage(const nlohmann::json& body, platform::ScriptMessageReply reply) {
    bridge_->dispatch(body, std::move(reply));
}

}  // namespace orvane
