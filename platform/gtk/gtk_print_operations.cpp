#include "platform/gtk/gtk_print_operations.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/gtk/documents_folder.h"
#include "platform/gtk/gtk_dialog_focus.h"
#include "platform/gtk/gtk_main_window.h"
#include "platform/gtk/gtk_web_view.h"

namespace orvane::gtk {

namespace {

// GTK's file printer; the name is GTK's own and is translated, so the seam that uses it is
// for tests, which run untranslated.
constexpr const char* kPrintToFilePrinter = "Print to File";

GtkPageOrientation orientationOf(platform::Orientation orientation) {
    return orientation == platform::Orientation::Landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                           : GTK_PAGE_ORIENTATION_PORTRAIT;
}

void applyPageSettings(const platform::PageSettings& page, GtkPageSetup* setup, GtkPrintSettings* settings) {
    gtk_page_setup_set_top_margin(setup, page.topMargin, GTK_UNIT_POINTS);
    gtk_page_setup_set_bottom_margin(setup, page.bottomMargin, GTK_UNIT_POINTS);
    gtk_page_setup_set_left_margin(setup, page.leftMargin, GTK_UNIT_POINTS);
    gtk_page_setup_set_right_margin(setup, page.rightMargin, GTK_UNIT_POINTS);
    gtk_page_setup_set_orientation(setup, orientationOf(page.orientation));
    gtk_print_settings_set_orientation(settings, orientationOf(page.orientation));
}

// A title as a file name: a slash would name a folder.
std::string fileNameFor(std::string title) {
    std::replace(title.begin(), title.end(), '/', '-');
    return title;
}

void printToFile(GtkPrintSettings* settings, const std::filesystem::path& file) {
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    gtk_print_settings_set_printer(settings, kPrintToFilePrinter);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
}

// A chosen output file becomes its folder: GTK's file printer offers a whole URI as it stands,
// and builds the name from the folder and the next print's title otherwise.
void keepOnlyTheFolder(GtkPrintSettings* settings) {
    const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
    if (!uri) return;
    if (gchar* path = g_filename_from_uri(uri, nullptr, nullptr)) {
        gchar* folder = g_path_get_dirname(path);
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_DIR, folder);
        g_free(folder);
        g_free(path);
    }
    gtk_print_settings_unset(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
}

}  // namespace

// One print operation from the dialog to its end. It ends once, on the first of: the person's
// cancel, "failed" or "finished" (WebKit sends "failed" before "finished"); the completion runs
// on a later turn of the main loop, so that no caller is re-entered from inside its own call.
class GtkPrintOperations::Running {
public:
    Running(GtkPrintOperations& owner, GObjectPtr<WebKitPrintOperation> operation,
            std::function<void(platform::PrintOutcome)> ended)
        : owner_(owner), operation_(std::move(operation)), ended_(std::move(ended)) {
        if (!operation_) return;
        g_signal_connect(operation_.get(), "finished", G_CALLBACK(onFinished), this);
        g_signal_connect(operation_.get(), "failed", G_CALLBACK(onFailed), this);
    }
    ~Running() {
        if (operation_) g_signal_handlers_disconnect_by_data(operation_.get(), this);
        if (idle_ != 0) g_source_remove(idle_);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    WebKitPrintOperation* operation() const { return operation_.get(); }

    void end(platform::PrintOutcome outcome) {
        if (over_) return;
        over_ = true;
        outcome_ = outcome;
        if (operation_) g_signal_handlers_disconnect_by_data(operation_.get(), this);
        idle_ = g_idle_add(onIdle, this);
    }

private:
    static void onFinished(WebKitPrintOperation*, gpointer self) {
        static_cast<Running*>(self)->end(platform::PrintOutcome::Printed);
    }
    static void onFailed(WebKitPrintOperation*, GError*, gpointer self) {
        static_cast<Running*>(self)->end(platform::PrintOutcome::Failed);
    }
    static gboolean onIdle(gpointer data) {
        auto* self = static_cast<Running*>(data);
        self->idle_ = 0;
        auto ended = std::move(self->ended_);
        const auto outcome = self->outcome_;
        self->owner_.finish(self);  // destroys self
        if (ended) ended(outcome);
        return G_SOURCE_REMOVE;
    }

    GtkPrintOperations& owner_;
    GObjectPtr<WebKitPrintOperation> operation_;
    std::function<void(platform::PrintOutcome)> ended_;
    platform::PrintOutcome outcome_ = platform::PrintOutcome::Failed;
    bool over_ = false;
    guint idle_ = 0;
};

GtkPrintOperations::GtkPrintOperations()
    : sharedSettings_(GObjectPtr<GtkPrintSettings>::adopt(gtk_print_settings_new())),
      sharedPageSetup_(GObjectPtr<GtkPageSetup>::adopt(gtk_page_setup_new())) {}

GtkPrintOperations::~GtkPrintOperations() = default;

void GtkPrintOperations::runPrintDialog(platform::WebView& webView, platform::Window& parent,
                                        const platform::PageSettings& page, const std::optional<std::string>& jobTitle,
                                        std::function<void(platform::PrintOutcome)> ended) {
    GtkWidget* widget = gtkWidgetOf(webView);
    GObjectPtr<WebKitPrintOperation> operation;
    if (widget) {
        operation = GObjectPtr<WebKitPrintOperation>::adopt(webkit_print_operation_new(WEBKIT_WEB_VIEW(widget)));
    }
    // Held here as well: the dialog below runs the main loop, in which the print may end.
    auto running = std::make_shared<Running>(*this, operation, std::move(ended));
    running_.push_back(running);
    if (!operation) return running->end(platform::PrintOutcome::Failed);

    auto settings = GObjectPtr<GtkPrintSettings>::adopt(gtk_print_settings_copy(sharedSettings_.get()));
    auto setup = GObjectPtr<GtkPageSetup>::adopt(gtk_page_setup_copy(sharedPageSetup_.get()));
    applyPageSettings(page, setup.get(), settings.get());
    const bool titled = jobTitle && !jobTitle->empty();
    if (titled) {
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_BASENAME, fileNameFor(*jobTitle).c_str());
    }
    // A print to a file is offered in Documents (a folder's path, not a URI, for GTK's file
    // printer) until the farmer has chosen a place; without it GTK may offer the working folder.
    if (!gtk_print_settings_get(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI) &&
        !gtk_print_settings_get(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_DIR)) {
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_DIR, documentsFolder().c_str());
    }
    if (printToFile_) printToFile(settings.get(), *printToFile_);
    webkit_print_operation_set_print_settings(operation.get(), settings.get());
    webkit_print_operation_set_page_setup(operation.get(), setup.get());

    if (printToFile_) {
        adoptChoices(operation.get(), titled);
        webkit_print_operation_print(operation.get());
        return;
    }
    // The dialog runs modally in a main loop of its own. After a cancel WebKit sends neither
    // "finished" nor "failed", so the answer itself ends the print.
    GtkWindow* window = gtkWindowOf(&parent);
    DialogFocus focusTheDialog(window);
    if (webkit_print_operation_run_dialog(operation.get(), window) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
        running->end(platform::PrintOutcome::Cancelled);
    } else {
        adoptChoices(operation.get(), titled);
    }
}

void GtkPrintOperations::adoptChoices(WebKitPrintOperation* operation, bool titleAsFileName) {
    if (GtkPrintSettings* chosen = webkit_print_operation_get_print_settings(operation)) {
        sharedSettings_ = GObjectPtr<GtkPrintSettings>::adopt(gtk_print_settings_copy(chosen));
        // The file name came from this print's title, not from the person; of the file chosen
        // only its folder is kept, or the next print would be offered this one's name.
        if (titleAsFileName) {
            gtk_print_settings_unset(sharedSettings_.get(), GTK_PRINT_SETTINGS_OUTPUT_BASENAME);
            keepOnlyTheFolder(sharedSettings_.get());
        }
    }
    if (GtkPageSetup* chosen = webkit_print_operation_get_page_setup(operation))
        sharedPageSetup_ = GObjectPtr<GtkPageSetup>::adopt(gtk_page_setup_copy(chosen));
}

void GtkPrintOperations::finish(Running* running) {
    std::erase_if(running_, [running](const auto& held) { return held.get() == running; });
}

}  // namespace orvane::gtk
