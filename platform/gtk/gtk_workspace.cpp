#include "platform/gtk/gtk_workspace.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace orvane::gtk {

namespace {

constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";

std::string fileURI(const std::filesystem::path& path) {
    GObjectPtr<GFile> file = GObjectPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
    char* uri = g_file_get_uri(file.get());
    std::string result = uri;
    g_free(uri);
    return result;
}

void openWithDefaultApplication(const std::string& uri) {
    // With the display's launch context the opened application can take the focus.
    GObjectPtr<GAppLaunchContext> context;
    if (GdkDisplay* display = gdk_display_get_default()) {
        context = GObjectPtr<GAppLaunchContext>::adopt(G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)));
    }
    g_app_info_launch_default_for_uri(uri.c_str(), context.get(), nullptr);
}

// One ShowItems request on its way; the folders are the fallback.
struct ShowItemsRequest {
    std::vector<std::string> uris;
    std::vector<std::string> folderURIs;

    void fallBack() const {
        for (const auto& folder : folderURIs) openWithDefaultApplication(folder);
    }
};

void onShowItemsReply(GObject* bus, GAsyncResult* result, gpointer data) {
    std::unique_ptr<ShowItemsRequest> request(static_cast<ShowItemsRequest*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (reply) {
        g_variant_unref(reply);
        return;
    }
    g_error_free(error);
    request->fallBack();
}

void callShowItems(GDBusConnection* bus, std::unique_ptr<ShowItemsRequest> request) {
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    for (const auto& uri : request->uris) g_variant_builder_add(&uris, "s", uri.c_str());
    // No startup notification id: the file manager takes the focus as it would from a launcher.
    g_dbus_connection_call(bus, kFileManagerName, kFileManagerPath, kFileManagerName, "ShowItems",
                           g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           onShowItemsReply, request.release());
}

void onSessionBus(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<ShowItemsRequest> request(static_cast<ShowItemsRequest*>(data));
    GDBusConnection* bus = g_bus_get_finish(result, nullptr);
    if (!bus) {
        request->fallBack();
        return;
    }
    callShowItems(bus, std::move(request));
    g_object_unref(bus);
}

}  // namespace

GtkWorkspace::GtkWorkspace(GDBusConnection* bus) : bus_(GObjectPtr<GDBusConnection>::ref(bus)) {}

void GtkWorkspace::openURL(const std::string& url) { openWithDefaultApplication(url); }

void GtkWorkspace::showFiles(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) return;
    auto request = std::make_unique<ShowItemsRequest>();
    for (const auto& file : files) {
        request->uris.push_back(fileURI(file));
        std::string folder = fileURI(file.parent_path());
        if (std::find(request->folderURIs.begin(), request->folderURIs.end(), folder) == request->folderURIs.end()) {
            request->folderURIs.push_back(folder);
        }
    }
    if (bus_) {
        callShowItems(bus_.get(), std::move(request));
    } else {
        g_bus_get(G_BUS_TYPE_SESSION, nullptr, onSessionBus, request.release());
    }
}

void GtkWorkspace::openFolder(const std::filesystem::path& folder) { openWithDefaultApplication(fileURI(folder)); }

}  // namespace orvane::gtk
