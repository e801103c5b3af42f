#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app_identity.h"
#include "platform/platform.h"
#include "web/shared_folder_watch.h"
#include "web/hosted_print_job.h"

namespace orvane {

class FarmStore;
class BackupExchange;
class BridgeDispatcher;
class DownloadSaver;
class ExportSaver;
class PageDialogs;
class SharedFarmExchange;

// The host of the one web view in which the farm application runs: its scheme, the bootstrap
// script with the stored document, the native bridge, and the delegate duties of the view.
class FarmWebView : public platform::WebViewDelegate {
public:
    static constexpr const char* kScheme = identity::kScheme;
    static constexpr const char* kApplicationURL = "kestovar-farm://app/index.html";
    static constexpr const char* kBridgeName = "orvaneNative";
    // Tells the shell whether the page's flush gave a promise, and waits for it: the page's
    // promise settles when every save it has posted has been answered.
    static constexpr const char* kFlushFunctionBody =
        "const r = window.kvFlushNow && window.kvFlushNow(); "
        "if (r && typeof r.then === 'function') { await r; return true; } return false;";
    static constexpr double kFlushSettleSeconds = 0.15;
    // What the page is told when another computer's files in the shared folder changed.
    static constexpr const char* kSharedFolderChangedScript =
        "if (typeof window.kvSharedFolderChanged === 'function') window.kvSharedFolderChanged();";
    static constexpr double kFlushTimeoutSeconds = 30.0;

    // Without a print job factory, HTML prints are dropped (the page itself still prints).
    FarmWebView(platform::Platform& platform, FarmStore& store, PrintJobFactory makePrintJob = {});
    ~FarmWebView() override;
    FarmWebView(const FarmWebView&) = delete;
    FarmWebView& operator=(const FarmWebView&) = delete;

    platform::WebView& webView() { return *webView_; }

    // The window showing the web view, held weakly: the parent of panels and sheets.
    std::weak_ptr<platform::Window> window;
    // Called once, after the first finished navigation.
    std::function<void()> onFirstLoad;

    // Every load and reload of the page gets the document as it stands on disk: the last text
    // saved in this run, or the file as read at launch while nothing has been saved.
    void load();
    // Reloads the page once its pending changes are written, so that no save of the page
    // going away can land after the new page has read the document.
    void reloadAfterFlush();
    // Asks the page to write out pending changes; `completion` runs exactly once, on the main
    // thread: as soon as the page's flush promise has settled, 0.15 s after the page answered
    // without one, or 30 s after the call, whichever comes first; and then only once the saves
    // handed to the store are on disk.
    void flush(std::function<void()> completion);

    // Prints the HTML document in a job of its own, one at a time: a request made while a job
    // runs is dropped, as is one without a window or a resources folder.
    void printDocument(const std::string& html, const std::string& title,
                       platform::Orientation pages = platform::Orientation::Portrait);
    // Prints what the web view shows, with the page settings and no job title.
    void printMainView();
    // The HTML print in progress, if any.
    const HostedPrintJob* printJob() const { return printJob_.get(); }

    void didFinishNavigation() override;
    void webContentProcessDidTerminate() override;
    void didReceiveScriptMessage(nlohmann::json body, platform::ScriptMessageReply reply) override;

    platform::NavigationPolicy decidePolicyForNavigationAction(const platform::NavigationAction& action) override;
    platform::ResponsePolicy decidePolicyForNavigationResponse(const platform::NavigationResponse& response) override;
    void requestNewWindow(const platform::NewWindowAction& action) override;

    void decideDownloadDestination(const std::string& suggestedFilename,
                                   platform::Completion<std::optional<std::filesystem::path>> done) override;
    void downloadFromOwnScheme(const platform::OwnSchemeDownload& download) override;

    void alert(const std::string& message, std::function<void()> done) override;
    void confirm(const std::string& message, platform::Completion<bool> done) override;
    void prompt(const std::string& prompt, const std::optional<std::string>& defaultText,
                platform::Completion<std::optional<std::string>> done) override;
    void chooseFiles(bool allowsMultipleSelection,
                     platform::Completion<std::optional<std::vector<std::filesystem::path>>> done) override;

private:
    platform::WebViewConfiguration makeConfiguration(FarmStore& store) const;
    void watchSharedFolder();
    void refreshBootstrapScript();
    void reloadWithCurrentDocument();
    // Runs `action` on this host if it still exists when a deferred callback fires.
    std::function<void()> whileAlive(void (FarmWebView::*action)());

    platform::Platform& platform_;
    FarmStore& store_;
    PrintJobFactory makePrintJob_;
    std::shared_ptr<HostedPrintJob> printJob_;
    bool loadedOnce_ = false;
    std::uint64_t bootstrapWrites_ = 0;  // the store's count of writes when the script was built
    std::shared_ptr<FarmWebView*> self_;              // what deferred callbacks hold weakly
    std::shared_ptr<platform::SchemeHandler> schemeHandler_;  // photos, then the web folder
    std::unique_ptr<ExportSaver> exportSaver_;
    std::unique_ptr<BackupExchange> backups_;
    std::unique_ptr<DownloadSaver> downloadSaver_;
    std::unique_ptr<PageDialogs> pageDialogs_;
    std::unique_ptr<SharedFarmExchange> sharing_;
    std::unique_ptr<BridgeDispatcher> bridge_;
    std::unique_ptr<platform::WebView> webView_;
    std::unique_ptr<SharedFolderWatch> sharedWatch_;  // only while the farm is shared
};

}  // namespace orvane
