#include "web/farm_web_view.h"

#include <iostream>

#include "store/farm_store.h"
#include "web/backup_exchange.h"
#include "web/bootstrap_script.h"
#include "web/bridge_dispatcher.h"
#include "web/bundle_scheme_handler.h"
#include "web/download_saver.h"
#include "web/export_saver.h"
#include "web/farm_scheme_handler.h"
#include "web/navigation_policy.h"
#include "web/page_dialogs.h"
#include "web/shared_farm_exchange.h"
#include "web/web_folder.h"
#include "platform/url_scheme.h"

namespace orvane {

namespace {

constexpr double kLoadTimeoutSeconds = 60.0;
// The build fails if the start address leaves the application's scheme, since the page is served
// by that scheme's handler.
static_assert(identity::isUnderScheme(FarmWebView::kApplicationURL));

// Opens what the person asked for; says on standard error what script alone asked for, by its
// scheme only, as the rest of the address may carry farm text.
void carryOut(const NavigationDecision& decision, platform::Workspace& workspace) {
    if (decision.openExternally) workspace.openURL(*decision.openExternally);
    if (decision.refusedWithoutGesture) {
        std::cerr << identity::kApplicationName << ": not opening a "
                  << lowerCaseScheme(*decision.refusedWithoutGesture) << ": address that no click or key asked for\n";
    }
}

}  // namespace

FarmWebView::FarmWebView(platform::Platform& platform, FarmStore& store, PrintJobFactory makePrintJob)
    : platform_(platform),
      store_(store),
      makePrintJob_(std::move(makePrintJob)),
      self_(std::make_shared<FarmWebView*>(this)),
      schemeHandler_(std::make_shared<FarmSchemeHandler>(
          std::make_shared<BundleSchemeHandler>(webFolderOf(platform).value_or(std::filesystem::path{}),
                                                platform.typeRegistry()),
          store.photoFolder())),
      exportSaver_(std::make_unique<ExportSaver>(platform.panels())),
      backups_(std::make_unique<BackupExchange>(platform.panels(), store, platform.mainQueue())),
      downloadSaver_(std::make_unique<DownloadSaver>(platform.panels(), *schemeHandler_)),
      pageDialogs_(std::make_unique<PageDialogs>(platform.panels())),
      sharing_(std::make_unique<SharedFarmExchange>(platform.panels(), store, [this] { watchSharedFolder(); })),
      bridge_(std::make_unique<BridgeDispatcher>(
          store, platform.mainQueue(),
          [this](const nlohmann::json& message, platform::ScriptMessageReply reply) {
              exportSaver_->save(message, window.lock(), std::move(reply));
          },
          [this](const std::optional<std::string>& html, const std::string& title, platform::Orientation pages) {
              if (html) {
                  printDocument(*html, title, pages);
              } else {
                  printMainView();
              }
          },
          BridgeDispatcher::BackupHandlers{
              [this](const nlohmann::json& message, platform::ScriptMessageReply reply) {
                  backups_->backUp(message, window.lock(), std::move(reply));
              },
              [this](const nlohmann::json&, platform::ScriptMessageReply reply) {
                  backups_->openBackup(window.lock(), std::move(reply));
              }},
          BridgeDispatcher::SharingHandlers{
              [this](const nlohmann::json& message, platform::ScriptMessageReply reply) {
                  sharing_->share(message, window.lock(), std::move(reply));
              },
              [this](const nlohmann::json& message, platform::ScriptMessageReply reply) {
                  sharing_->join(message, window.lock(), std::move(reply));
              }})) {
    bootstrapWrites_ = store.documentsWritten();
    webView_ = platform.createWebView(makeConfiguration(store), *this);
    watchSharedFolder();
}

// While the farm is shared the page hears when another computer's files changed, and reads them.
// Called again once the farmer shares or joins: the watch then follows the folder chosen.
void FarmWebView::watchSharedFolder() {
    const std::optional<SharedFarm> sharing = store_.sharedFarm();
    sharedWatch_.reset();
    if (!sharing) return;
    sharedWatch_ = std::make_unique<SharedFolderWatch>(
        platform_.mainQueue(), platform_.folderWatcher(),
        [&store = store_]() -> std::optional<std::string> {
            auto files = store.otherComputersFiles();
            if (auto* list = std::get_if<std::vector<SharedFile>>(&files)) return listingText(*list);
            return std::nullopt;
        },
        [this] { webView_->evaluateJavaScript(kSharedFolderChangedScript, [] {}); });
    sharedWatch_->start(sharing->folder);
}

// Defaulted here because deleting what the unique_ptr members hold needs the complete types, which
// the includes above bring in.
FarmWebView::~FarmWebView() = default;

platform::WebViewConfiguration FarmWebView::makeConfiguration(FarmStore& store) const {
    platform::WebViewConfiguration configuration;
    configuration.urlScheme = kScheme;
    configuration.schemeHandler = schemeHandler_;
    configuration.persistentWebsiteDataStore = true;
    configuration.javaScriptCanOpenWindowsAutomatically = false;
    configuration.elementFullscreenEnabled = true;
    // Read here once; later loads get what the page saves since (refreshBootstrapScript).
    configuration.documentStartScript = bootstrapScriptFromFile(store.documentPath());
    configuration.scriptMessageHandlerWithReply = kBridgeName;
    configuration.initialSize = identity::kMainWindowSize;
    configuration.allowsMagnification = true;
    configuration.allowsBackForwardNavigationGestures = false;
    configuration.underPageBackgroundColor = identity::kWindowBackground;
    return configuration;
}

// Wraps an action for a callback that may run after the host is gone. self_ holds a pointer to the
// host and dies with it; the callback keeps a weak reference, so lock() then fails and the action
// is skipped.
std::function<void()> FarmWebView::whileAlive(void (FarmWebView::*action)()) {
    return [weak = std::weak_ptr<FarmWebView*>(self_), action] {
        if (const auto self = weak.lock()) ((*self)->*action)();
    };
}

void FarmWebView::load() {
    refreshBootstrapScript();
    webView_->load(kApplicationURL, kLoadTimeoutSeconds);
}

// The flush may end after the host has been destroyed, hence the guarded action.
void FarmWebView::reloadAfterFlush() { flush(whileAlive(&FarmWebView::reloadWithCurrentDocument)); }

void FarmWebView::reloadWithCurrentDocument() {
    refreshBootstrapScript();
    webView_->reload();
}

// The script holds the whole document: it is built only when a load needs it, not at every save
// (a large farm's document would cost the main thread, and the page's process, a copy each time).
// Every load of the page starts from this host, which refreshes first. The store is the folder's
// one writer: once the saves handed to it are written, the file holds the last text saved.
void FarmWebView::refreshBootstrapScript() {
    // With 4 writes at the last build and 4 now, the script is kept; with 5 it is rebuilt. As in
    // the constructor, the count is read before the file, and that earlier count is the one stored
    // below.
    const std::uint64_t written = store_.documentsWritten();
    if (written == bootstrapWrites_) return;
    webView_->setDocumentStartScript(bootstrapScriptFromFile(store_.documentPath()));
    bootstrapWrites_ = written;
}

// Asks the page to save what it still holds, then runs `completion` once the store has written it.
// Two callbacks compete to end the wait, the page's answer and a timeout. They share `done`, so
// the first one finishes and the later one returns at once. `finish` captures the store and not
// the host, so the wait can end after the host is gone, but the store must still exist.
void FarmWebView::flush(std::function<void()> completion) {
    auto done = std::make_shared<bool>(false);
    // Whatever ended the wait, the saves the page had sent are on disk before the caller goes on
    // (quitting ends the process).
    auto finish = [done, &store = store_, completion = std::move(completion)] {
        if (*done) return;
        *done = true;
        // Blocks the calling thread until the store has written the saves handed to it.
        store.waitForPendingWrites();
        completion();
    };
    auto& mainQueue = platform_.mainQueue();
    webView_->callAsyncFunction(kFlushFunctionBody, [&mainQueue, finish](std::optional<nlohmann::json> awaited) {
        // Only the boolean true ends the wait at once; a 1 or a text "true" does not compare
        // equal. With another answer or none, saves may still be on their way, so they get a
        // settling time first.
        if (awaited && *awaited == true) return finish();
        mainQueue.after(kFlushSettleSeconds, finish);
    });
    // Set regardless of the call above, so that a page that hangs and gives no answer can't hold
    // up the caller for good. It also caps the settling time.
    mainQueue.after(kFlushTimeoutSeconds, finish);
}

void FarmWebView::printDocument(const std::string& html, const std::string& title, platform::Orientation pages) {
    auto parent = window.lock();
    if (!parent || printJob_ || !makePrintJob_) return;
    if (!webFolderOf(platform_)) return;
    printJob_ = makePrintJob_(html, title, pages, std::move(parent), schemeHandler_);
    // The host owns the job, so the job can only end while the host exists.
    printJob_->onDone = [this] { printJob_.reset(); };
    printJob_->start();
}

void FarmWebView::printMainView() {
    const auto parent = window.lock();
    if (!parent) return;
    platform_.printOperations().runPrintDialog(*webView_, *parent, platform::PageSettings{}, std::nullopt, {});
}

// Reloads finish a navigation too, so the flag keeps onFirstLoad to the first. It is set before
// the call, so a navigation that finishes during the callback does not run it again.
void FarmWebView::didFinishNavigation() {
    if (loadedOnce_) return;
    loadedOnce_ = true;
    if (onFirstLoad) onFirstLoad();
}

// The page that died cannot flush; what it had saved is on disk, and the new page gets it.
void FarmWebView::webContentProcessDidTerminate() { reloadWithCurrentDocument(); }

void FarmWebView::didReceiveScriptMessage(nlohmann::json body, platform::ScriptMessageReply reply) {
    bridge_->dispatch(std::move(body), std::move(reply));
}

platform::NavigationPolicy FarmWebView::decidePolicyForNavigationAction(const platform::NavigationAction& action) {
    NavigationDecision decision = decideNavigationAction(action);
    carryOut(decision, platform_.workspace());
    return decision.policy;
}

platform::ResponsePolicy FarmWebView::decidePolicyForNavigationResponse(const platform::NavigationResponse& response) {
    return decideNavigationResponse(response);
}

void FarmWebView::requestNewWindow(const platform::NewWindowAction& action) {
    carryOut(decideNewWindow(action), platform_.workspace());
}

void FarmWebView::decideDownloadDestination(const std::string& suggestedFilename,
                                            platform::Completion<std::optional<std::filesystem::path>> done) {
    downloadSaver_->decideDestination(suggestedFilename, window.lock(), std::move(done));
}

void FarmWebView::downloadFromOwnScheme(const platform::OwnSchemeDownload& download) {
    downloadSaver_->saveFromOwnScheme(download, window.lock());
}

void FarmWebView::alert(const std::string& message, std::function<void()> done) {
    pageDialogs_->alert(message, window.lock(), std::move(done));
}

void FarmWebView::confirm(const std::string& message, platform::Completion<bool> done) {
    pageDialogs_->confirm(message, window.lock(), std::move(done));
}

void FarmWebView::prompt(const std::string& prompt, const std::optional<std::string>& defaultText,
                         platform::Completion<std::optional<std::string>> done) {
    pageDialogs_->prompt(prompt, defaultText, std::move(done));
}

void FarmWebView::chooseFiles(bool allowsMultipleSelection,
                              platform::Completion<std::optional<std::vector<std::filesystem::path>>> done) {
    pageDialogs_->chooseFiles(allowsMultipleSelection, window.lock(), std::move(done));
}

}  // namespace orvane
