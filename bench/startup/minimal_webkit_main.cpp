// The floor: a minimal WebKitGTK program that shows the same page through the same scheme,
// served the simplest way, and reports its first finished navigation.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "bench/startup/first_load_report.h"

namespace {

std::filesystem::path webFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "resources" / "web";
}

const char* typeFor(const std::filesystem::path& file) {
    const auto extension = file.extension().string();
    if (extension == ".html") return "text/html";
    if (extension == ".js") return "text/javascript";
    if (extension == ".css") return "text/css";
    return "application/octet-stream";
}

void serve(WebKitURISchemeRequest* request, gpointer) {
    const auto file = webFolder() / std::string(webkit_uri_scheme_request_get_path(request)).substr(1);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    const std::string bytes = body.str();
    GInputStream* stream = g_memory_input_stream_new_from_data(g_memdup2(bytes.data(), bytes.size()),
                                                               static_cast<gssize>(bytes.size()), g_free);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(bytes.size()), typeFor(file));
    g_object_unref(stream);
}

// With a script file named on the command line, the program injects its text at document start,
// as the app injects its bootstrap script: the floor for starting with a large document.
std::string documentStartScript;

void activate(GtkApplication* application, gpointer) {
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, "kestovar-farm", serve, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                          "kestovar-farm");
    GtkWidget* window = gtk_application_window_new(application);
    gtk_window_set_default_size(GTK_WINDOW(window), 1320, 860);
    GtkWidget* view = webkit_web_view_new();
    if (!documentStartScript.empty()) {
        WebKitUserScript* script = webkit_user_script_new(documentStartScript.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view)), script);
        webkit_user_script_unref(script);
    }
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                         if (event != WEBKIT_LOAD_FINISHED) return;
                         reportFirstLoad();
                         std::_Exit(0);
                     }),
                     nullptr);
    gtk_window_set_child(GTK_WINDOW(window), view);
    gtk_window_present(GTK_WINDOW(window));
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "kestovar-farm://app/index.html");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::ifstream in(argv[1], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        documentStartScript = text.str();
        argc = 1;
    }
    GtkApplication* application = gtk_application_new("com.kestovar.PloverlyStartupFloor", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(activate), nullptr);
    return g_application_run(G_APPLICATION(application), argc, argv);
}
