#include "platform/gtk/gtk_panels.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/gtk/answer_once.h"
#include "platform/gtk/documents_folder.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_dialog_focus.h"
#include "platform/gtk/gtk_main_window.h"
#include "platform/gtk/quit_dialogs.h"

namespace orvane::gtk {
namespace {

using Paths = std::vector<std::filesystem::path>;

std::optional<std::filesystem::path> pathOf(GFile* file) {
    if (!file) return std::nullopt;
    char* path = g_file_get_path(file);
    if (!path) return std::nullopt;
    std::filesystem::path result(path);
    g_free(path);
    return result;
}

Paths pathsOf(GListModel* files) {
    Paths paths;
    const guint count = files ? g_list_model_get_n_items(files) : 0;
    for (guint index = 0; index < count; ++index) {
        auto file = GObjectPtr<GFile>::adopt(G_FILE(g_list_model_get_item(files, index)));
        if (auto path = pathOf(file.get())) paths.push_back(*path);
    }
    return paths;
}

// Keeps `answer` (an answerOnce) with the object until the object is finalized, when an answer
// not given by then falls back to its unanswered form.
template <class Answer>
Answer& attachAnswer(gpointer object, Answer answer) {
    auto* stored = new Answer(std::move(answer));
    g_object_set_data_full(G_OBJECT(object), "orvane-panel-answer", stored,
                           [](gpointer data) { delete static_cast<Answer*>(data); });
    return *stored;
}

template <class Answer>
Answer& answerOf(gpointer object) {
    return *static_cast<Answer*>(g_object_get_data(G_OBJECT(object), "orvane-panel-answer"));
}

GtkFileChooserNative* newChooser(GtkFileChooserAction action, platform::Window* parent) {
    GtkFileChooserNative* native = gtk_file_chooser_native_new(nullptr, gtkWindowOf(parent), action, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    return native;
}

// Shows the chooser and gives `onAccept(chooser)` or `cancelled` to `done` when it answers.
template <class Result>
void runChooser(GtkFileChooserNative* native, std::function<void(Result)> done,
                std::function<Result(GtkFileChooser*)> onAccept) {
    using Answer = std::function<void(Result)>;
    auto unanswered = [done] { done(Result()); };
    attachAnswer(native, answerOnce<Result>(done, unanswered));
    auto* accept = new std::function<Result(GtkFileChooser*)>(std::move(onAccept));
    g_object_set_data_full(G_OBJECT(native), "orvane-panel-accept", accept,
                           [](gpointer data) { delete static_cast<std::function<Result(GtkFileChooser*)>*>(data); });
    auto respond = +[](GtkNativeDialog* dialog, int response, gpointer) {
        auto& convert = *static_cast<std::function<Result(GtkFileChooser*)>*>(
            g_object_get_data(G_OBJECT(dialog), "orvane-panel-accept"));
        Result result = response == GTK_RESPONSE_ACCEPT ? convert(GTK_FILE_CHOOSER(dialog)) : Result();
        answerOf<Answer>(dialog)(std::move(result));
        g_object_unref(dialog);  // the reference taken when it was made
    };
    closeAtQuit(GTK_NATIVE_DIALOG(native));
    g_signal_connect(native, "response", G_CALLBACK(respond), nullptr);
    if (GtkWindow* parent = gtk_native_dialog_get_transient_for(GTK_NATIVE_DIALOG(native))) {
        g_object_set_data_full(G_OBJECT(native), "orvane-dialog-focus", new DialogFocus(parent),
                               [](gpointer data) { delete static_cast<DialogFocus*>(data); });
    }
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

GtkWidget* newAlertDialog(const platform::AlertOptions& options, platform::Window* parent) {
    GtkWindow* parentWindow = gtkWindowOf(parent);
    const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | (parentWindow ? GTK_DIALOG_DESTROY_WITH_PARENT : 0));
    GtkWidget* dialog = gtk_message_dialog_new(parentWindow, flags, GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE, "%s",
                                               options.messageText.c_str());
    if (options.informativeText)
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", options.informativeText->c_str());
    std::vector<std::string> buttons = options.buttons.empty() ? std::vector<std::string>{"OK"} : options.buttons;
    for (size_t index = 0; index < buttons.size(); ++index)
        gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[index].c_str(), static_cast<int>(index));
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    g_object_set_data(G_OBJECT(dialog), "orvane-alert-buttons", GSIZE_TO_POINTER(buttons.size()));
    return dialog;
}

GtkWidget* addTextField(GtkWidget* dialog, const platform::AlertTextField& field) {
    GtkWidget* entry = gtk_entry_new();
    gtk_editable_set_text(GTK_EDITABLE(entry), field.initialText.c_str());
    gtk_widget_set_size_request(entry, static_cast<int>(std::lround(field.size.width)),
                                static_cast<int>(std::lround(field.size.height)));
    gtk_widget_set_halign(entry, GTK_ALIGN_CENTER);
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_box_append(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))), entry);
    return entry;
}

}  // namespace

void GtkPanels::showSavePanel(const platform::SavePanelOptions& options, platform::Window* parent,
                              std::function<void(std::optional<std::filesystem::path>)> done) {
    GtkFileChooserNative* native = newChooser(GTK_FILE_CHOOSER_ACTION_SAVE, parent);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    // GTK 4 choosers always confirm replacing a file, and have no hidden extensions.
    gtk_file_chooser_set_current_name(chooser, options.nameFieldStringValue.c_str());
    gtk_file_chooser_set_create_folders(chooser, options.canCreateDirectories);
    // Without a folder of its own a chooser opens in the process's working folder.
    const std::filesystem::path start = lastSaveFolder_.empty() ? documentsFolder() : lastSaveFolder_;
    auto folder = GObjectPtr<GFile>::adopt(g_file_new_for_path(start.c_str()));
    gtk_file_chooser_set_current_folder(chooser, folder.get(), nullptr);
    runChooser<std::optional<std::filesystem::path>>(native, std::move(done), [this](GtkFileChooser* accepted) {
        auto file = GObjectPtr<GFile>::adopt(gtk_file_chooser_get_file(accepted));
        std::optional<std::filesystem::path> path = pathOf(file.get());
        if (path && path->has_parent_path()) lastSaveFolder_ = path->parent_path();
        return path;
    });
}

void GtkPanels::showOpenPanel(const platform::OpenPanelOptions& options, platform::Window* parent,
                              std::function<void(std::optional<Paths>)> done) {
    // A GTK chooser picks files or folders, never both: folders only when files are not wanted.
    const bool foldersOnly = options.canChooseDirectories && !options.canChooseFiles;
    GtkFileChooserNative* native =
        newChooser(foldersOnly ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, parent);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(native), options.allowsMultipleSelection);
    runChooser<std::optional<Paths>>(native, std::move(done), [](GtkFileChooser* accepted) {
        auto files = GObjectPtr<GListModel>::adopt(gtk_file_chooser_get_files(accepted));
        return std::optional<Paths>(pathsOf(files.get()));
    });
}

void GtkPanels::showAlert(const platform::AlertOptions& options, platform::Window* parent,
                          std::function<void(platform::AlertResult)> done) {
    using Answer = std::function<void(platform::AlertResult)>;
    GtkWidget* dialog = newAlertDialog(options, parent);
    GtkWidget* entry = options.textField ? addTextField(dialog, *options.textField) : nullptr;
    auto unanswered = [done] { done(platform::AlertResult{}); };
    attachAnswer(dialog, answerOnce<platform::AlertResult>(done, unanswered));
    g_object_set_data(G_OBJECT(dialog), "orvane-alert-entry", entry);
    auto respond = +[](GtkDialog* alert, int response, gpointer) {
        const auto count = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(alert), "orvane-alert-buttons"));
        auto* field = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(alert), "orvane-alert-entry"));
        platform::AlertResult result;
        if (response >= 0 && static_cast<size_t>(response) < count) result.button = static_cast<size_t>(response);
        if (field) result.fieldText = gtk_editable_get_text(GTK_EDITABLE(field));
        answerOf<Answer>(alert)(std::move(result));
        gtk_window_destroy(GTK_WINDOW(alert));
    };
    g_signal_connect(dialog, "response", G_CALLBACK(respond), nullptr);
    gtk_window_present(GTK_WINDOW(dialog));
    DialogFocus::presentFocused(GTK_WINDOW(dialog));
}

}  // namespace orvane::gtk
