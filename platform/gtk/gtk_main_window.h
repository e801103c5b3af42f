#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_focus_keeper.h"
#include "platform/gtk/window_state_file.h"
#include "platform/window.h"

namespace orvane::gtk {

class GtkApplicationHost;

// A top-level window of the application on GtkApplicationWindow. Its content is a GtkOverlay:
// the content web view lies on top and fills it; hidden web views lie beneath, covered by it,
// still mapped so that WebKit renders (and prints) them.
class GtkMainWindow final : public platform::Window {
public:
    // The host's application must have started (the delegate's launch or later).
    GtkMainWindow(GtkApplicationHost& host, const platform::WindowParameters& parameters,
                  WindowStateFile stateFile = WindowStateFile());
    ~GtkMainWindow() override;
    GtkMainWindow(const GtkMainWindow&) = delete;
    GtkMainWindow& operator=(const GtkMainWindow&) = delete;

    bool isVisible() const override;
    void present() override;
    // GTK 4 does not position windows: the window manager places a new window.
    void center() override {}
    // Size and maximized/fullscreen state are kept in the state file in the group of this name,
    // applied now and saved as they change and when the window is closed.
    void rememberFrame(const std::string& name) override;
    void setContentWebView(platform::WebView& webView) override;
    void addHiddenWebView(platform::WebView& webView) override;
    void removeHiddenWebView(platform::WebView& webView) override;
    void minimise() override;
    void toggleMaximise() override;
    void toggleFullScreen() override;
    // Asks the window to close, as its close button does.
    void close() override;

    GtkWindow* gtkWindow() const { return GTK_WINDOW(window_.get()); }

private:
    static gboolean onCloseRequest(GtkWindow* window, gpointer self);
    static void onFrameChanged(GObject* window, GParamSpec* property, gpointer self);
    static gboolean onSaveIdle(gpointer self);

    void applyBackground(const platform::Color& color);
    void restoreFrame();
    void scheduleFrameSave();
    void saveFrame();

    GtkApplicationHost& host_;
    WindowStateFile stateFile_;
    GObjectPtr<GtkWidget> window_;
    GtkWidget* layers_ = nullptr;        // the window's child: content overlay on the hidden layer
    GtkWidget* hiddenLayer_ = nullptr;   // the overlay's base: hidden web views
    GObjectPtr<GtkWidget> content_;
    std::unique_ptr<FocusKeeper> focusKeeper_;  // declared after content_: it goes first
    std::vector<GObjectPtr<GtkWidget>> hidden_;
    GObjectPtr<GtkCssProvider> background_;
    std::string frameName_;
    bool tracking_ = false;
    guint saveSource_ = 0;
};

// The GtkWindow behind a window of this backend; nullptr for none or another kind.
GtkWindow* gtkWindowOf(platform::Window* window);

}  // namespace orvane::gtk
