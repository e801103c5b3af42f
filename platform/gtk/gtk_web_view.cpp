#include "platform/gtk/gtk_web_view.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <webkit/webkit.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_download_destination.h"
#include "platform/gtk/gtk_own_scheme_download.h"
#include "platform/gtk/gtk_page_dialogs.h"
#include "platform/gtk/gtk_scheme_router.h"
#include "platform/gtk/gtk_script_reply.h"
#include "platform/gtk/jsc_json.h"

namespace orvane::gtk {
namespace {

std::optional<std::string> urlOf(const char* uri) {
    if (!uri || !*uri) return std::nullopt;
    return std::string(uri);
}

std::optional<std::string> urlOf(WebKitNavigationAction* action) {
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    return urlOf(request ? webkit_uri_request_get_uri(request) : nullptr);
}

GObjectPtr<WebKitNetworkSession> sessionFor(const platform::WebViewConfiguration& configuration) {
    if (configuration.persistentWebsiteDataStore)
        return GObjectPtr<WebKitNetworkSession>::ref(webkit_network_session_get_default());
    return GObjectPtr<WebKitNetworkSession>::adopt(webkit_network_session_new_ephemeral());
}

// WebKit's names for the connections it may open ahead of a load.
constexpr std::array<const char*, 4> kConnectionHintFeatures{"LinkPreconnect", "LinkPreconnectEarlyHints",
                                                             "LinkDNSPrefetch", "LinkPrefetch"};

void turnOffConnectionHints(WebKitSettings* settings) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize index = 0; index < webkit_feature_list_get_length(features); ++index) {
        WebKitFeature* feature = webkit_feature_list_get(features, index);
        const std::string_view name = webkit_feature_get_identifier(feature);
        if (std::find(kConnectionHintFeatures.begin(), kConnectionHintFeatures.end(), name) !=
            kConnectionHintFeatures.end())
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
    webkit_feature_list_unref(features);
}

GObjectPtr<WebKitSettings> settingsFor(const platform::WebViewConfiguration& configuration) {
    auto settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(),
                                                                  configuration.javaScriptCanOpenWindowsAutomatically);
    webkit_settings_set_enable_fullscreen(settings.get(), configuration.elementFullscreenEnabled);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(),
                                                                configuration.allowsBackForwardNavigationGestures);
    webkit_settings_set_enable_javascript_markup(settings.get(), configuration.javaScriptMarkupEnabled);
    if (!configuration.connectionHintsEnabled) turnOffConnectionHints(settings.get());
    return settings;
}

WebKitUserScript* documentStartScript(const std::string& text) {
    return webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
}

GObjectPtr<WebKitUserContentManager> contentManagerFor(const platform::WebViewConfiguration& configuration) {
    auto manager = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    if (configuration.scriptMessageHandlerWithReply)
        webkit_user_content_manager_register_script_message_handler_with_reply(
            manager.get(), configuration.scriptMessageHandlerWithReply->c_str(), nullptr);
    if (!configuration.urlScheme.empty()) watchDownloadLinks(manager.get());
    return manager;
}

class GtkWebView final : public platform::WebView {
public:
    GtkWebView(const platform::WebViewConfiguration& configuration, platform::WebViewDelegate& delegate);
    ~GtkWebView() override;
    GtkWebView(const GtkWebView&) = delete;
    GtkWebView& operator=(const GtkWebView&) = delete;

    void load(const std::string& url, double timeoutSeconds) override;
    void loadHTML(const std::string& html, const std::string& baseURL) override;
    void reload() override;
    void evaluateJavaScript(const std::string& script, std::function<void()> ended) override;
    void callAsyncFunction(const std::string& body,
                           std::function<void(std::optional<nlohmann::json>)> done) override;
    void setDocumentStartScript(const std::string& script) override;
    double pageZoom() const override;
    void setPageZoom(double zoom) override;
    void executeEditingCommand(const std::string& command) override;

    WebKitWebView* view() const { return view_.get(); }

private:
    void connectSignals(const platform::WebViewConfiguration& configuration);
    void applyAppearance(const platform::WebViewConfiguration& configuration);

    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, char*, GError*, gpointer self);
    static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
    static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* body, WebKitScriptMessageReply* reply,
                                    gpointer self);
    static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
    static gboolean onRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self);
    static void onDownloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer self);
    static gboolean onDecideDestination(WebKitDownload* download, char* suggestedFilename, gpointer self);
    static void onDownloadFinished(WebKitDownload* download, gpointer self);

    void decideNavigationAction(WebKitNavigationPolicyDecision* decision);
    void decideNewWindowAction(WebKitNavigationPolicyDecision* decision);
    void decideResponse(WebKitResponsePolicyDecision* decision);

    platform::WebViewDelegate& delegate_;
    std::string scheme_;
    GObjectPtr<WebKitNetworkSession> session_;
    GObjectPtr<WebKitUserContentManager> contentManager_;
    GObjectPtr<WebKitWebView> view_;
    WebKitUserScript* startScript_ = nullptr;            // ours; the manager holds a reference too
    std::vector<GObjectPtr<WebKitDownload>> downloads_;  // ours, until they finish
    GObjectPtr<GCancellable> destroyed_ = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    bool loadFailed_ = false;
};

GtkWebView::GtkWebView(const platform::WebViewConfiguration& configuration, platform::WebViewDelegate& delegate)
    : delegate_(delegate),
      scheme_(configuration.urlScheme),
      session_(sessionFor(configuration)),
      contentManager_(contentManagerFor(configuration)) {
    WebKitWebContext* context =
        scheme_.empty() ? webkit_web_context_get_default() : scheme_router::contextForScheme(scheme_);
    auto settings = settingsFor(configuration);
    view_ = GObjectPtr<WebKitWebView>::refSink(WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session_.get(), "web-context", context,
                     "user-content-manager", contentManager_.get(), "settings", settings.get(), nullptr)));
    if (!scheme_.empty()) scheme_router::attach(view_.get(), scheme_, configuration.schemeHandler);
    if (configuration.documentStartScript) setDocumentStartScript(*configuration.documentStartScript);
    applyAppearance(configuration);
    connectSignals(configuration);
}

GtkWebView::~GtkWebView() {
    g_cancellable_cancel(destroyed_.get());
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    g_signal_handlers_disconnect_by_data(contentManager_.get(), this);
    g_signal_handlers_disconnect_by_data(session_.get(), this);
    for (const auto& download : downloads_) g_signal_handlers_disconnect_by_data(download.get(), this);
    if (!scheme_.empty()) scheme_router::detach(view_.get(), scheme_);
    if (startScript_) webkit_user_script_unref(startScript_);
}

void GtkWebView::applyAppearance(const platform::WebViewConfiguration& configuration) {
    if (const auto& colour = configuration.underPageBackgroundColor) {
        const GdkRGBA rgba{static_cast<float>(colour->red), static_cast<float>(colour->green),
                           static_cast<float>(colour->blue), static_cast<float>(colour->alpha)};
        webkit_web_view_set_background_color(view_.get(), &rgba);
    }
}

void GtkWebView::connectSignals(const platform::WebViewConfiguration& configuration) {
    WebKitWebView* view = view_.get();
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view, "create", G_CALLBACK(onCreate), this);
    g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), this);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(onRunFileChooser), this);
    g_signal_connect(session_.get(), "download-started", G_CALLBACK(onDownloadStarted), this);
    if (configuration.scriptMessageHandlerWithReply) {
        const std::string signal = "script-message-with-reply-received::" + *configuration.scriptMessageHandlerWithReply;
        g_signal_connect(contentManager_.get(), signal.c_str(), G_CALLBACK(onScriptMessage), this);
    }
}

void GtkWebView::load(const std::string& url, double /*timeoutSeconds*/) {
    webkit_web_view_load_uri(view_.get(), url.c_str());
}

void GtkWebView::loadHTML(const std::string& html, const std::string& baseURL) {
    webkit_web_view_load_html(view_.get(), html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
}

void GtkWebView::reload() { webkit_web_view_reload(view_.get()); }

void GtkWebView::evaluateJavaScript(const std::string& script, std::function<void()> ended) {
    auto* pending = new std::function<void()>(std::move(ended));
    auto finished = [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void()>> callback(static_cast<std::function<void()>*>(data));
        GError* error = nullptr;
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error))
            g_object_unref(value);
        if (error) g_error_free(error);
        if (*callback) (*callback)();
    };
    webkit_web_view_evaluate_javascript(view_.get(), script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, finished, pending);
}

void GtkWebView::callAsyncFunction(const std::string& body,
                                   std::function<void(std::optional<nlohmann::json>)> done) {
    using Done = std::function<void(std::optional<nlohmann::json>)>;
    auto* pending = new Done(std::move(done));
    auto finished = [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Done> callback(static_cast<Done*>(data));
        GError* error = nullptr;
        std::optional<nlohmann::json> value;
        if (JSCValue* returned = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                                        result, &error)) {
            value = jsonFromJSCValue(returned);
            g_object_unref(returned);
        }
        if (error) g_error_free(error);
        if (*callback) (*callback)(std::move(value));
    };
    // No world name: the page's own world, where its functions live.
    webkit_web_view_call_async_javascript_function(view_.get(), body.c_str(), static_cast<gssize>(body.size()),
                                                   nullptr, nullptr, nullptr, nullptr, finished, pending);
}

// Only the one script is swapped: other user scripts of the manager stay as they are.
void GtkWebView::setDocumentStartScript(const std::string& script) {
    if (startScript_) {
        webkit_user_content_manager_remove_script(contentManager_.get(), startScript_);
        webkit_user_script_unref(startScript_);
    }
    startScript_ = documentStartScript(script);
    webkit_user_content_manager_add_script(contentManager_.get(), startScript_);
}

double GtkWebView::pageZoom() const { return webkit_web_view_get_zoom_level(view_.get()); }

void GtkWebView::setPageZoom(double zoom) { webkit_web_view_set_zoom_level(view_.get(), zoom); }

void GtkWebView::executeEditingCommand(const std::string& command) {
    webkit_web_view_execute_editing_command(view_.get(), command.c_str());
}

// Delegate calls come last in each handler: the delegate may destroy this web view.

void GtkWebView::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<GtkWebView*>(data);
    if (event == WEBKIT_LOAD_STARTED) self->loadFailed_ = false;
    // WebKit also reports a failed load as finished, after load-failed.
    if (event == WEBKIT_LOAD_FINISHED && !self->loadFailed_) self->delegate_.didFinishNavigation();
}

gboolean GtkWebView::onLoadFailed(WebKitWebView*, WebKitLoadEvent, char*, GError*, gpointer data) {
    auto* self = static_cast<GtkWebView*>(data);
    self->loadFailed_ = true;
    self->delegate_.didFailNavigation();
    return TRUE;  // handled: no error page replaces what the view shows
}

void GtkWebView::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<GtkWebView*>(data)->delegate_.webContentProcessDidTerminate();
}

gboolean GtkWebView::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer data) {
    auto* self = static_cast<GtkWebView*>(data);
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        self->decideNavigationAction(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        self->decideNewWindowAction(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        self->decideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
        return TRUE;
    }
    return FALSE;
}

void GtkWebView::decideNavigationAction(WebKitNavigationPolicyDecision* decision) {
    WebKitPolicyDecision* policy = WEBKIT_POLICY_DECISION(decision);
    WebKitNavigationAction* navigation = webkit_navigation_policy_decision_get_navigation_action(decision);
    platform::NavigationAction action;
    action.url = urlOf(navigation);
    action.userGesture = navigation && webkit_navigation_action_is_user_gesture(navigation);
    switch (delegate_.decidePolicyForNavigationAction(action)) {
    case platform::NavigationPolicy::Cancel:
        webkit_policy_decision_ignore(policy);
        break;
    case platform::NavigationPolicy::Allow:
        webkit_policy_decision_use(policy);
        break;
    case platform::NavigationPolicy::Download:
        webkit_policy_decision_download(policy);
        break;
    }
}

// A link with a new-window target: a request for a new window, never a navigation of this view.
// Ignoring it also keeps "create" from asking a second time.
void GtkWebView::decideNewWindowAction(WebKitNavigationPolicyDecision* decision) {
    WebKitNavigationAction* navigation = webkit_navigation_policy_decision_get_navigation_action(decision);
    platform::NewWindowAction request;
    request.url = urlOf(navigation);
    request.userGesture = navigation && webkit_navigation_action_is_user_gesture(navigation);
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    delegate_.requestNewWindow(request);
}

void GtkWebView::decideResponse(WebKitResponsePolicyDecision* decision) {
    WebKitPolicyDecision* policy = WEBKIT_POLICY_DECISION(decision);
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    platform::NavigationResponse navigationResponse;
    navigationResponse.canShowMIMEType = webkit_response_policy_decision_is_mime_type_supported(decision);
    navigationResponse.url = urlOf(response ? webkit_uri_response_get_uri(response) : nullptr);
    if (delegate_.decidePolicyForNavigationResponse(navigationResponse) != platform::ResponsePolicy::Download) {
        webkit_policy_decision_use(policy);
    } else if (navigationResponse.url && isUnderScheme(navigationResponse.url->c_str(), scheme_)) {
        webkit_policy_decision_ignore(policy);  // a download decision would do nothing here
        handOverOwnSchemeDownload(view_.get(), *navigationResponse.url, destroyed_.get(), delegate_);
    } else {
        webkit_policy_decision_download(policy);
    }
}

GtkWidget* GtkWebView::onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    platform::NewWindowAction request;
    request.url = urlOf(action);
    request.userGesture = action && webkit_navigation_action_is_user_gesture(action);
    static_cast<GtkWebView*>(data)->delegate_.requestNewWindow(request);
    return nullptr;
}

gboolean GtkWebView::onScriptMessage(WebKitUserContentManager*, JSCValue* body, WebKitScriptMessageReply* reply,
                                     gpointer data) {
    auto* self = static_cast<GtkWebView*>(data);
    // A message too large to convert arrives as none, which the delegate refuses as malformed.
    platform::ConvertedMessage message = messageFromJSCValue(body);
    platform::ScriptMessageReply answer = makeScriptMessageReply(reply, jsc_value_get_context(body));
    if (message.refusal) {
        answer(std::move(*message.refusal));
        return TRUE;
    }
    self->delegate_.didReceiveScriptMessage(std::move(message.body), std::move(answer));
    return TRUE;  // the reply holds its own reference and answers, now or later
}

gboolean GtkWebView::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    return runScriptDialog(dialog, static_cast<GtkWebView*>(data)->delegate_);
}

gboolean GtkWebView::onRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
    runFileChooser(request, static_cast<GtkWebView*>(data)->delegate_);
    return TRUE;
}

void GtkWebView::onDownloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer data) {
    auto* self = static_cast<GtkWebView*>(data);
    if (webkit_download_get_web_view(download) != self->view_.get()) return;
    WebKitURIRequest* request = webkit_download_get_request(download);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (isUnderScheme(uri, self->scheme_)) {
        const std::string url = uri;
        webkit_download_cancel(download);  // it would only fail
        handOverOwnSchemeDownload(self->view_.get(), url, self->destroyed_.get(), self->delegate_);
        return;
    }
    self->downloads_.push_back(GObjectPtr<WebKitDownload>::ref(download));
    g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), self);
    g_signal_connect(download, "finished", G_CALLBACK(onDownloadFinished), self);
}

gboolean GtkWebView::onDecideDestination(WebKitDownload* download, char* suggestedFilename, gpointer data) {
    return decideDownloadDestination(download, suggestedFilename, static_cast<GtkWebView*>(data)->delegate_);
}

void GtkWebView::onDownloadFinished(WebKitDownload* download, gpointer data) {
    auto* self = static_cast<GtkWebView*>(data);
    g_signal_handlers_disconnect_by_data(download, self);
    std::erase_if(self->downloads_, [download](const auto& held) { return held.get() == download; });
}

}  // namespace

std::unique_ptr<platform::WebView> createGtkWebView(const platform::WebViewConfiguration& configuration,
                                                    platform::WebViewDelegate& delegate) {
    return std::make_unique<GtkWebView>(configuration, delegate);
}

GtkWidget* gtkWidgetOf(platform::WebView& webView) {
    auto* gtkWebView = dynamic_cast<GtkWebView*>(&webView);
    return gtkWebView ? GTK_WIDGET(gtkWebView->view()) : nullptr;
}

}  // namespace orvane::gtk
