#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/gtk_panels.h"
#include "platform/gtk/quit_dialogs.h"
#include "tests/support/gtk/main_loop.h"
#include "tests/support/gtk/shown_window.h"

namespace orvane::gtk {
namespace {

using test_support::runUntil;
using test_support::shownWindow;

GtkMessageDialog* shownAlert() {
    GtkMessageDialog* dialog = nullptr;
    runUntil([&] { return (dialog = shownWindow<GtkMessageDialog>(GTK_TYPE_MESSAGE_DIALOG)) != nullptr; });
    return dialog;
}

std::string property(gpointer object, const char* name) {
    char* value = nullptr;
    g_object_get(object, name, &value, nullptr);
    std::string result = value ? value : "<unset>";
    g_free(value);
    return result;
}

GtkEntry* entryIn(GtkWidget* widget) {
    if (GTK_IS_ENTRY(widget)) return GTK_ENTRY(widget);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (GtkEntry* entry = entryIn(child)) return entry;
    return nullptr;
}

class GtkPanelsTest : public ::testing::Test {
protected:
    // The chooser records accepted files in the recently-used list of the data folder: a temporary one.
    void SetUp() override {
        home_ = std::filesystem::temp_directory_path() / ("orvane-panels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_);
        ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
        gtk_init();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    std::filesystem::path home_;
    GtkPanels panels_;
};

TEST_F(GtkPanelsTest, AlertCarriesItsTextsAndButtonsInOrderWithTheFirstAsDefault) {
    platform::AlertOptions options{"Orvane Ploverly", "Delete the herd “North” ✓?", {"OK", "Cancel"}, std::nullopt};
    std::vector<platform::AlertResult> results;
    panels_.showAlert(options, nullptr, [&](const platform::AlertResult& result) { results.push_back(result); });

    GtkMessageDialog* dialog = shownAlert();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(property(dialog, "text"), "Orvane Ploverly");
    EXPECT_EQ(property(dialog, "secondary-text"), "Delete the herd “North” ✓?");
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), nullptr);
    GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 0);
    GtkWidget* cancel = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(ok)), "OK");
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(cancel)), "Cancel");
    EXPECT_EQ(gtk_widget_get_next_sibling(ok), cancel);
    EXPECT_EQ(gtk_window_get_default_widget(GTK_WINDOW(dialog)), ok);
    EXPECT_EQ(entryIn(GTK_WIDGET(dialog)), nullptr);

    gtk_dialog_response(GTK_DIALOG(dialog), 1);
    ASSERT_TRUE(runUntil([&] { return shownWindow<GtkMessageDialog>(GTK_TYPE_MESSAGE_DIALOG) == nullptr; }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].button, std::optional<size_t>(1));
}

TEST_F(GtkPanelsTest, PromptHasASizedTextFieldWithTheInitialTextAndReportsItsText) {
    platform::AlertOptions options{"Name the calf", std::nullopt, {"OK", "Cancel"},
                                   platform::AlertTextField{{300, 24}, "Bess"}};
    std::vector<platform::AlertResult> results;
    panels_.showAlert(options, nullptr, [&](const platform::AlertResult& result) { results.push_back(result); });

    GtkMessageDialog* dialog = shownAlert();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(property(dialog, "secondary-text"), "<unset>");
    GtkEntry* entry = entryIn(GTK_WIDGET(dialog));
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(entry)), "Bess");
    int width = 0;
    int height = 0;
    gtk_widget_get_size_request(GTK_WIDGET(entry), &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 24);

    gtk_editable_set_text(GTK_EDITABLE(entry), "Daisy ✓");
    gtk_dialog_response(GTK_DIALOG(dialog), 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].button, std::optional<size_t>(0));
    EXPECT_EQ(results[0].fieldText, "Daisy ✓");
}

TEST_F(GtkPanelsTest, ClosingAnAlertAnswersWithNoButton) {
    std::vector<platform::AlertResult> results;
    panels_.showAlert({"Orvane Ploverly", "Hello", {"OK"}, std::nullopt}, nullptr,
                      [&](const platform::AlertResult& result) { results.push_back(result); });
    GtkMessageDialog* dialog = shownAlert();
    ASSERT_NE(dialog, nullptr);
    gtk_window_close(GTK_WINDOW(dialog));
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].button, std::nullopt);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(GtkPanelsTest, SavePanelProposesTheNameAndAnswersWithTheChosenPathOrNone) {
    std::vector<std::optional<std::filesystem::path>> results;
    platform::SavePanelOptions options;
    options.nameFieldStringValue = "Ploverly export ✓.csv";
    panels_.showSavePanel(options, nullptr, [&](auto path) { results.push_back(path); });

    GtkFileChooserDialog* dialog = nullptr;
    ASSERT_TRUE(runUntil([&] {
        return (dialog = shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG)) != nullptr;
    }));
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_SAVE);
    char* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
    EXPECT_STREQ(name, "Ploverly export ✓.csv");
    g_free(name);
    EXPECT_TRUE(gtk_file_chooser_get_create_folders(GTK_FILE_CHOOSER(dialog)));
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
    // The chooser accepts once it has settled on a folder, as a person would see it do.
    ASSERT_TRUE(runUntil([&] {
        GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
        if (file) g_object_unref(file);
        return file != nullptr;
    }));
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    ASSERT_TRUE(results[0].has_value());
    EXPECT_TRUE(results[0]->is_absolute());
    EXPECT_EQ(results[0]->filename(), "Ploverly export ✓.csv");
    ASSERT_TRUE(runUntil([&] {
        return shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG) == nullptr;
    }));

    panels_.showSavePanel(options, nullptr, [&](auto path) { results.push_back(path); });
    ASSERT_TRUE(runUntil([&] {
        return (dialog = shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG)) != nullptr;
    }));
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(runUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1], std::nullopt);
}

// A quit closes every open chooser as a Cancel, so that its caller hears back before the end.
TEST_F(GtkPanelsTest, AQuitClosesOpenChoosersAsCancel) {
    std::vector<std::string> answers;
    panels_.showSavePanel({}, nullptr, [&](auto path) { answers.push_back(path ? "saved" : "save cancelled"); });
    panels_.showOpenPanel({}, nullptr, [&](auto paths) { answers.push_back(paths ? "opened" : "open cancelled"); });
    ASSERT_TRUE(
        runUntil([&] { return shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG) != nullptr; }));

    cancelDialogsForQuit();
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"save cancelled", "open cancelled"}));
    EXPECT_TRUE(runUntil([&] { return shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG) == nullptr; }));
}

// The first save panel opens in the farmer's Documents folder, never the working folder; the
// next one where the last save went.
TEST_F(GtkPanelsTest, SavePanelStartsInDocumentsThenInTheLastFolderUsed) {
    namespace fs = std::filesystem;
    const fs::path documents = home_ / "Papurau";
    const fs::path market = documents / "Mart";
    fs::create_directories(market);
    fs::create_directories(home_ / "config");
    { std::ofstream(home_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n"; }
    ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    g_reload_user_special_dirs_cache();

    auto openedIn = [&](const std::function<void(GtkFileChooser*)>& choose) {
        std::optional<fs::path> folder;
        bool answered = false;
        panels_.showSavePanel({}, nullptr, [&](auto) { answered = true; });
        GtkFileChooserDialog* dialog = nullptr;
        EXPECT_TRUE(runUntil([&] { return (dialog = shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG)) != nullptr; }));
        if (!dialog) return folder;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        auto pathOf = [](GFile* file) {
            std::optional<fs::path> path;
            if (!file) return path;
            if (char* text = g_file_get_path(file)) { path = fs::path(text); g_free(text); }
            g_object_unref(file);
            return path;
        };
        EXPECT_TRUE(runUntil([&] { return (folder = pathOf(gtk_file_chooser_get_current_folder(chooser))).has_value(); }));
        choose(chooser);
        gtk_file_chooser_set_current_name(chooser, "sale.csv");
        // Accepted once it has settled on a file, as a person would see it do.
        EXPECT_TRUE(runUntil([&] { return pathOf(gtk_file_chooser_get_file(chooser)).has_value(); }));
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        EXPECT_TRUE(runUntil([&] { return answered; }));
        EXPECT_TRUE(runUntil([&] { return shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG) == nullptr; }));
        return folder;
    };
    const auto first = openedIn([&](GtkFileChooser* chooser) {
        GFile* folder = g_file_new_for_path(market.c_str());
        gtk_file_chooser_set_current_folder(chooser, folder, nullptr);
        g_object_unref(folder);
    });
    EXPECT_EQ(first, documents);
    EXPECT_EQ(openedIn([](GtkFileChooser*) {}), market);
}

TEST_F(GtkPanelsTest, OpenPanelChoosesFilesOnlyAndMultipleWhenAsked) {
    for (bool multiple : {true, false}) {
        std::vector<std::optional<std::vector<std::filesystem::path>>> results;
        platform::OpenPanelOptions options;
        options.allowsMultipleSelection = multiple;
        options.canChooseDirectories = true;
        panels_.showOpenPanel(options, nullptr, [&](auto paths) { results.push_back(paths); });
        GtkFileChooserDialog* dialog = nullptr;
        ASSERT_TRUE(runUntil([&] {
            return (dialog = shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG)) != nullptr;
        }));
        EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_OPEN);
        EXPECT_EQ(static_cast<bool>(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(dialog))), multiple);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results[0], std::nullopt);
        ASSERT_TRUE(runUntil([&] {
            return shownWindow<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG) == nullptr;
        }));
    }
}

}  // namespace
}  // namespace orvane::gtk
