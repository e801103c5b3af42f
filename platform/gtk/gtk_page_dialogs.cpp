#include "platform/gtk/gtk_page_dialogs.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/answer_once.h"
#include "platform/gtk/boxed_ref.h"
#include "platform/gtk/gobject_ptr.h"

namespace orvane::gtk {
namespace {

using DialogRef = BoxedRef<WebKitScriptDialog, webkit_script_dialog_ref, webkit_script_dialog_unref>;
using DialogResult = std::function<void(WebKitScriptDialog*)>;

void onNextTurn(std::function<void()> work) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Sets a dialog's result and closes it. WebKit drops its own reference on the dialog when the
// signal handler returns and crashes when the dialog was closed before that, so an answer given
// during the signal (a delegate that answers at once, or drops its completion) is applied on
// the next turn of the main loop.
class DialogCloser {
public:
    DialogCloser(WebKitScriptDialog* dialog, std::shared_ptr<const bool> inSignal)
        : dialog_(dialog), inSignal_(std::move(inSignal)) {}

    void operator()(const DialogResult& setResult = nullptr) const {
        auto close = [dialog = dialog_, setResult] {
            if (setResult) setResult(dialog.get());
            webkit_script_dialog_close(dialog.get());
        };
        if (*inSignal_)
            onNextTurn(close);
        else
            close();
    }

private:
    DialogRef dialog_;
    std::shared_ptr<const bool> inSignal_;
};

void runAlert(const DialogCloser& closer, const std::string& message, platform::WebViewDelegate& delegate) {
    auto close = [closer] { closer(); };
    delegate.alert(message, answerOnce<>(close, close));
}

void runConfirm(const DialogCloser& closer, const std::string& message, platform::WebViewDelegate& delegate) {
    auto answer = [closer](bool confirmed) {
        closer([confirmed](WebKitScriptDialog* dialog) { webkit_script_dialog_confirm_set_confirmed(dialog, confirmed); });
    };
    delegate.confirm(message, answerOnce<bool>(answer, [answer] { answer(false); }));
}

void runPrompt(const DialogCloser& closer, WebKitScriptDialog* dialog, const std::string& message,
               platform::WebViewDelegate& delegate) {
    const char* defaultText = webkit_script_dialog_prompt_get_default_text(dialog);
    auto answer = [closer](const std::optional<std::string>& text) {
        // Closing without a text is how the page's prompt gets null.
        closer([text](WebKitScriptDialog* closing) {
            if (text) webkit_script_dialog_prompt_set_text(closing, text->c_str());
        });
    };
    delegate.prompt(message, defaultText ? std::optional<std::string>(defaultText) : std::nullopt,
                    answerOnce<std::optional<std::string>>(answer, [closer] { closer(); }));
}

}  // namespace

gboolean runScriptDialog(WebKitScriptDialog* dialog, platform::WebViewDelegate& delegate) {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
    const char* text = webkit_script_dialog_get_message(dialog);
    const std::string message = text ? text : "";
    auto inSignal = std::make_shared<bool>(true);
    const DialogCloser closer(dialog, inSignal);
    switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        runAlert(closer, message, delegate);
        break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        runConfirm(closer, message, delegate);
        break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        runPrompt(closer, dialog, message, delegate);
        break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        break;
    }
    *inSignal = false;
    return TRUE;
}

void runFileChooser(WebKitFileChooserRequest* request, platform::WebViewDelegate& delegate) {
    auto held = GObjectPtr<WebKitFileChooserRequest>::ref(request);
    auto answer = [held](std::optional<std::vector<std::filesystem::path>> files) {
        if (!files) {
            webkit_file_chooser_request_cancel(held.get());
            return;
        }
        std::vector<const char*> paths;
        for (const auto& file : *files) paths.push_back(file.c_str());
        paths.push_back(nullptr);
        webkit_file_chooser_request_select_files(held.get(), paths.data());
    };
    auto unanswered = [held] { webkit_file_chooser_request_cancel(held.get()); };
    delegate.chooseFiles(webkit_file_chooser_request_get_select_multiple(request),
                         answerOnce<std::optional<std::vector<std::filesystem::path>>>(answer, unanswered));
}

}  // namespace orvane::gtk
