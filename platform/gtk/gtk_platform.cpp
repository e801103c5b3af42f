#include "platform/gtk/gtk_platform.h"

#include <system_error>

#include <glib.h>

#include "platform/gtk/gtk_main_window.h"
#include "platform/gtk/gtk_web_view.h"
#include "platform/gtk/info_dictionary.h"
#include "platform/gtk/os_version.h"
#include "platform/gtk/resources_folder.h"

namespace orvane::gtk {

namespace {

// NVIDIA's drivers can leave WebKit's DMA-BUF renderer with a blank window. The switch must be
// set before the first web view; a value the user set is kept.
void avoidBlankWindowsOnNvidia() {
    std::error_code error;
    if (std::filesystem::exists("/sys/module/nvidia", error)) {
        g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    }
}

}  // namespace

GtkPlatform::GtkPlatform() : executable_(runningExecutable()) { avoidBlankWindowsOnNvidia(); }

GtkPlatform::GtkPlatform(std::filesystem::path executable) : executable_(std::move(executable)) {
    avoidBlankWindowsOnNvidia();
}

std::optional<std::filesystem::path> GtkPlatform::resourcesFolder() {
    if (!executable_) return std::nullopt;
    return resourcesFolderFor(*executable_);
}

nlohmann::json GtkPlatform::infoDictionary() { return readInfoDictionary(resourcesFolder()); }

std::string GtkPlatform::operatingSystemVersionString() { return runningOperatingSystemVersion(); }

std::unique_ptr<platform::WebView> GtkPlatform::createWebView(const platform::WebViewConfiguration& configuration,
                                                              platform::WebViewDelegate& delegate) {
    return createGtkWebView(configuration, delegate);
}

std::shared_ptr<platform::Window> GtkPlatform::createWindow(const platform::WindowParameters& parameters) {
    return std::make_shared<GtkMainWindow>(host_, parameters);
}

}  // namespace orvane::gtk
