// Printing on the real WebKitGTK: documents printed to PDF files and read back with poppler.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>

#include <gtest/gtest.h>
#include <gtk/gtkunixprint.h>
#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"
#include "print/print_job.h"
#include "tests/gui/print/print_session.h"
#include "web/bundle_scheme_handler.h"
#include "web/web_folder.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStyleSheet =
    ".note::before { content: 'Added by the style sheet'; }\n"
    ".next { break-before: page; }\n"
    "@media (prefers-color-scheme: dark) { .note::after { content: ' in the dark scheme'; } }\n";

constexpr const char* kDocument =
    "<!doctype html><html><head><title>ignored</title><link rel='stylesheet' href='print.css'></head>"
    "<body><h1>Herd book of Orvane</h1><p>Ewe 1043 lambed twice.</p><p class='note'></p>"
    "<p class='next'>Second page of the herd book</p></body></html>";

struct PdfText {
    std::string text;
    int pages = 0;
    double width = 0;
    double height = 0;
    double firstWordLeft = -1;  // points from the page's left edge
};

PdfText readPdf(const fs::path& pdf) {
    PdfText read;
    read.text = commandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    std::smatch match;
    if (std::regex_search(info, match, std::regex(R"(Pages:\s+(\d+))"))) read.pages = std::stoi(match[1]);
    if (std::regex_search(info, match, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) {
        read.width = std::stod(match[1]);
        read.height = std::stod(match[2]);
    }
    const std::string boxes = commandOutput("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' - 2>/dev/null");
    if (std::regex_search(boxes, match, std::regex(R"re(<word xMin="([\d.]+)")re")))
        read.firstWordLeft = std::stod(match[1]);
    return read;
}

// A document print as the host starts it, with the test waiting for its end.
struct RunningPrint {
    std::shared_ptr<PrintJob> job;
    bool done = false;
    bool loadFinished = false;

    RunningPrint(gtk::GtkPlatform& platform, std::shared_ptr<platform::Window> window, const std::string& html,
                 const std::string& title = "Herd book")
        : job(PrintJob::create(html, title, std::move(window),
                               std::make_shared<BundleSchemeHandler>(*webFolderOf(platform), platform.typeRegistry()),
                               platform)) {
        job->onDone = [this] { done = true; };
        g_signal_connect(printWidget(), "load-changed",
                         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                             if (event == WEBKIT_LOAD_FINISHED) static_cast<RunningPrint*>(self)->loadFinished = true;
                         }),
                         this);
        job->start();
    }
    ~RunningPrint() { g_signal_handlers_disconnect_by_data(printWidget(), this); }
    GtkWidget* printWidget() const { return gtk::gtkWidgetOf(job->printView()); }
};

// The print dialog of the process, once one is shown.
GtkPrintUnixDialog* shownPrintDialog() {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        if (GTK_IS_PRINT_UNIX_DIALOG(window) && gtk_widget_get_visible(window)) return GTK_PRINT_UNIX_DIALOG(window);
    }
    return nullptr;
}

// How long the person waits for the dialog and its printers before giving up: the dialog runs
// in a main loop of its own, so a test that never answers it would hang rather than fail.
constexpr gint64 kPatience = gint64{30} * G_USEC_PER_SEC;

// Plays the person at the next print dialog: `answer` runs once the dialog is up.
void answerNextDialog(std::function<void(GtkPrintUnixDialog*)> answer) {
    struct Wait {
        std::function<void(GtkPrintUnixDialog*)> answer;
        gint64 deadline;
    };
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 20,
        [](gpointer data) -> gboolean {
            auto* wait = static_cast<Wait*>(data);
            GtkPrintUnixDialog* dialog = shownPrintDialog();
            if (dialog) {
                wait->answer(dialog);
                return G_SOURCE_REMOVE;
            }
            if (g_get_monotonic_time() < wait->deadline) return G_SOURCE_CONTINUE;
            ADD_FAILURE() << "no print dialog was shown";
            return G_SOURCE_REMOVE;
        },
        new Wait{std::move(answer), g_get_monotonic_time() + kPatience},
        [](gpointer data) { delete static_cast<Wait*>(data); });
}

// Runs `then` once the dialog has selected the printer named `printer`; cancels the dialog
// when it does not.
void onceThePrinterIsSelected(GtkPrintUnixDialog* dialog, std::string printer, std::function<void()> then) {
    struct Wait {
        GtkPrintUnixDialog* dialog;
        std::string printer;
        std::function<void()> then;
        gint64 deadline;
    };
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 20,
        [](gpointer data) -> gboolean {
            auto* wait = static_cast<Wait*>(data);
            GtkPrinter* selected = gtk_print_unix_dialog_get_selected_printer(wait->dialog);
            if (selected && wait->printer == gtk_printer_get_name(selected)) {
                wait->then();
                return G_SOURCE_REMOVE;
            }
            if (g_get_monotonic_time() < wait->deadline) return G_SOURCE_CONTINUE;
            ADD_FAILURE() << "the dialog never selected \"" << wait->printer << "\"; selected: "
                          << (selected ? gtk_printer_get_name(selected) : "none");
            gtk_dialog_response(GTK_DIALOG(wait->dialog), GTK_RESPONSE_CANCEL);
            return G_SOURCE_REMOVE;
        },
        new Wait{dialog, std::move(printer), std::move(then), g_get_monotonic_time() + kPatience},
        [](gpointer data) { delete static_cast<Wait*>(data); });
}

std::string fileURI(const fs::path& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string text = uri;
    g_free(uri);
    return text;
}

class PrintGuiTest : public ::testing::Test {
protected:
    PrintGuiTest() { session.serveFile("print.css", kStyleSheet); }
    fs::path pdf(const std::string& name) const { return session.root() / name; }

    PrintSession session;
};

TEST_F(PrintGuiTest, TheDocumentPrintsWithItsRelativeStyleSheetOnPortraitPagesWithHalfInchMargins) {
    session.run([&](gtk::GtkPlatform& platform, const std::shared_ptr<gtk::GtkMainWindow>& window) {
        platform.gtkPrintOperations().printToFileInsteadOfDialog(pdf("herd-book.pdf"));
        RunningPrint print(platform, window, kDocument);
        ASSERT_TRUE(runUntil([&] { return print.done; })) << "the print never ended";
        EXPECT_TRUE(print.loadFinished);
        EXPECT_EQ(gtk_widget_get_parent(print.printWidget()), nullptr) << "the print view stays in the window";

        const PdfText read = readPdf(pdf("herd-book.pdf"));
        EXPECT_NE(read.text.find("Herd book of Orvane"), std::string::npos) << read.text;
        EXPECT_NE(read.text.find("Added by the style sheet"), std::string::npos) << read.text;
        EXPECT_NE(read.text.find("Second page of the herd book"), std::string::npos) << read.text;
        EXPECT_EQ(read.pages, 2);
        EXPECT_LT(read.width, read.height) << "portrait";
        // 36 pt of page margin, then the body's own 8 px (6 pt) margin.
        EXPECT_GE(read.firstWordLeft, 36.0);
        EXPECT_LT(read.firstWordLeft, 48.0);
    });
}

TEST_F(PrintGuiTest, ADarkDesktopStillPrintsTheLightDocument) {
    session.run([&](gtk::GtkPlatform& platform, const std::shared_ptr<gtk::GtkMainWindow>& window) {
        GtkSettings* desktop = gtk_settings_get_default();
        g_object_set(desktop, "gtk-application-prefer-dark-theme", TRUE, nullptr);
        platform.gtkPrintOperations().printToFileInsteadOfDialog(pdf("dark.pdf"));
        RunningPrint print(platform, window, kDocument);
        // On screen the print view sees the dark desktop ...
        std::optional<bool> dark;
        webkit_web_view_evaluate_javascript(
            WEBKIT_WEB_VIEW(print.printWidget()), "matchMedia('(prefers-color-scheme: dark)').matches", -1, nullptr,
            nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer answer) {
                auto* view = WEBKIT_WEB_VIEW(source);
                if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(view, result, nullptr)) {
                    *static_cast<std::optional<bool>*>(answer) = jsc_value_to_boolean(value);
                    g_object_unref(value);
                }
            },
            &dark);
        ASSERT_TRUE(runUntil([&] { return print.done; }));
        ASSERT_TRUE(runUntil([&] { return dark.has_value(); }, 10));
        EXPECT_TRUE(*dark) << "the desktop's dark preference did not reach the engine";

        // ... but the printed page is the light one.
        const PdfText read = readPdf(pdf("dark.pdf"));
        EXPECT_NE(read.text.find("Herd book of Orvane"), std::string::npos) << read.text;
        EXPECT_EQ(read.text.find("dark scheme"), std::string::npos) << read.text;
        g_object_set(desktop, "gtk-application-prefer-dark-theme", FALSE, nullptr);
    });
}

TEST_F(PrintGuiTest, ADocumentWhoseLoadNeverEndsIsPrintedAfterTheFallback) {
    // A server that takes the connection and never answers keeps the picture, and so the load,
    // pending for longer than the test runs.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string html = "<!doctype html><h1>Waiting for the picture</h1><img src='http://127.0.0.1:" +
                             std::to_string(ntohs(address.sin_port)) + "/ewe.png'>";

    session.run([&](gtk::GtkPlatform& platform, const std::shared_ptr<gtk::GtkMainWindow>& window) {
        platform.gtkPrintOperations().printToFileInsteadOfDialog(pdf("waiting.pdf"));
        const auto start = std::chrono::steady_clock::now();
        RunningPrint print(platform, window, html);
        ASSERT_TRUE(runUntil([&] { return print.done; })) << "the print never ended";
        EXPECT_FALSE(print.loadFinished) << "the load was meant to stay pending";
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900));
        EXPECT_NE(readPdf(pdf("waiting.pdf")).text.find("Waiting for the picture"), std::string::npos);
    });
    ::close(listener);
}

TEST_F(PrintGuiTest, CancellingTheDialogEndsTheJob) {
    session.run([&](gtk::GtkPlatform& platform, const std::shared_ptr<gtk::GtkMainWindow>& window) {
        // As if an earlier print had gone to a file: the dialog then shows the file it offers.
        gtk_print_settings_set_printer(platform.gtkPrintOperations().sharedSettings(), "Print to File");
        std::string offeredFile;
        GtkWindow* parent = nullptr;
        answerNextDialog([&](GtkPrintUnixDialog* dialog) {
            parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
            onceThePrinterIsSelected(dialog, "Print to File", [&, dialog] {
                GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
                const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
                offeredFile = uri ? uri : "";
                g_object_unref(settings);
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            });
        });
        RunningPrint print(platform, window, kDocument, "Medicine book");
        ASSERT_TRUE(runUntil([&] { return print.done; })) << "a cancelled print never ended";
        EXPECT_EQ(parent, window->gtkWindow());
        EXPECT_NE(offeredFile.find("/Medicine%20book.pdf"), std::string::npos) << offeredFile;
        EXPECT_EQ(gtk_widget_get_parent(print.printWidget()), nullptr);
    });
}

TEST_F(PrintGuiTest, TheSecondPrintOffersThePrinterAndPaperChosenInTheFirst) {
    session.run([&](gtk::GtkPlatform& platform, const std::shared_ptr<gtk::GtkMainWindow>& window) {
        // The person picks Print to File and Letter paper, and prints.
        answerNextDialog([&](GtkPrintUnixDialog* dialog) {
            GtkPrintSettings* settings = gtk_print_settings_new();
            gtk_print_settings_set_printer(settings, "Print to File");
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, fileURI(pdf("chosen.pdf")).c_str());
            gtk_print_unix_dialog_set_settings(dialog, settings);
            g_object_unref(settings);
            GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(dialog);
            GtkPaperSize* letter = gtk_paper_size_new(GTK_PAPER_NAME_LETTER);
            gtk_page_setup_set_paper_size(setup, letter);
            gtk_paper_size_free(letter);
            onceThePrinterIsSelected(dialog, "Print to File",
                                     [dialog] { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK); });
        });
        {
            RunningPrint first(platform, window, kDocument);
            ASSERT_TRUE(runUntil([&] { return first.done; })) << "the first print never ended";
        }
        const PdfText read = readPdf(pdf("chosen.pdf"));
        EXPECT_NE(read.text.find("Herd book of Orvane"), std::string::npos);
        EXPECT_NEAR(read.width, 612, 1) << "Letter paper";

        // The next dialog starts from those choices.
        std::string printer, paper;
        answerNextDialog([&](GtkPrintUnixDialog* dialog) {
            GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
            printer = gtk_print_settings_get_printer(settings) ? gtk_print_settings_get_printer(settings) : "";
            g_object_unref(settings);
            GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(dialog);
            paper = gtk_paper_size_get_name(gtk_page_setup_get_paper_size(setup));
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        });
        RunningPrint second(platform, window, kDocument);
        ASSERT_TRUE(runUntil([&] { return second.done; })) << "the second print never ended";
        EXPECT_EQ(printer, "Print to File");
        EXPECT_EQ(paper, GTK_PAPER_NAME_LETTER);
    });
}

}  // namespace
}  // namespace orvane::test
