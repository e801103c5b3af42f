#include "platform/gtk/gtk_main_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gtk/gtk_application_host.h"
#include "platform/gtk/gtk_compat.h"
#include "platform/gtk/gtk_web_view.h"

namespace orvane::gtk {

namespace {

// CSS takes numbers with a dot whatever the locale; printf would write a comma in some.
std::string cssNumber(double value) {
    char buffer[G_ASCII_DTOSTR_BUF_SIZE];
    return g_ascii_formatd(buffer, sizeof buffer, "%.3f", value);
}

std::string cssColor(const platform::Color& color) {
    return "rgba(" + cssNumber(color.red * 100) + "%, " + cssNumber(color.green * 100) + "%, " +
           cssNumber(color.blue * 100) + "%, " + cssNumber(color.alpha) + ")";
}

int pixels(double points) { return static_cast<int>(std::lround(points)); }

}  // namespace

GtkMainWindow::GtkMainWindow(GtkApplicationHost& host, const platform::WindowParameters& parameters,
                             WindowStateFile stateFile)
    : host_(host),
      stateFile_(std::move(stateFile)),
      window_(GObjectPtr<GtkWidget>::ref(gtk_application_window_new(host.gtkApplication()))) {
    GtkWindow* window = gtkWindow();
    gtk_window_set_title(window, parameters.title.c_str());
    gtk_window_set_default_size(window, pixels(parameters.contentSize.width), pixels(parameters.contentSize.height));
    gtk_widget_set_size_request(window_.get(), pixels(parameters.minimumSize.width),
                                pixels(parameters.minimumSize.height));
    applyBackground(parameters.backgroundColor);

    layers_ = gtk_overlay_new();
    hiddenLayer_ = gtk_overlay_new();
    gtk_overlay_set_child(GTK_OVERLAY(layers_), hiddenLayer_);
    gtk_window_set_child(window, layers_);

    g_signal_connect(window, "close-request", G_CALLBACK(onCloseRequest), this);
}

GtkMainWindow::~GtkMainWindow() {
    if (saveSource_ != 0) g_source_remove(saveSource_);
    saveFrame();  // the last frame of the run, however the application ended
    focusKeeper_.reset();
    g_signal_handlers_disconnect_by_data(window_.get(), this);
    if (background_) {
        gtk_style_context_remove_provider_for_display(gtk_widget_get_display(window_.get()),
                                                      GTK_STYLE_PROVIDER(background_.get()));
    }
    gtk_window_destroy(gtkWindow());
}

bool GtkMainWindow::isVisible() const { return isShownOnScreen(gtkWindow()); }

void GtkMainWindow::present() { gtk_window_present(gtkWindow()); }

void GtkMainWindow::rememberFrame(const std::string& name) {
    frameName_ = name;
    if (name.empty()) return;
    restoreFrame();
    if (tracking_) return;
    tracking_ = true;
    for (const char* signal : {"notify::default-width", "notify::default-height", "notify::maximized",
                               "notify::fullscreened"}) {
        g_signal_connect(window_.get(), signal, G_CALLBACK(onFrameChanged), this);
    }
}

void GtkMainWindow::setContentWebView(platform::WebView& webView) {
    GtkWidget* widget = gtkWidgetOf(webView);
    if (!widget) return;
    if (content_ && gtk_widget_get_parent(content_.get()) == layers_) {
        gtk_overlay_remove_overlay(GTK_OVERLAY(layers_), content_.get());
    }
    focusKeeper_.reset();
    content_ = GObjectPtr<GtkWidget>::ref(widget);
    gtk_overlay_add_overlay(GTK_OVERLAY(layers_), widget);
    focusKeeper_ = std::make_unique<FocusKeeper>(gtkWindow(), widget);
}

void GtkMainWindow::addHiddenWebView(platform::WebView& webView) {
    GtkWidget* widget = gtkWidgetOf(webView);
    if (!widget || gtk_widget_get_parent(widget) == hiddenLayer_) return;
    // Beneath the content it can neither be clicked nor take the keyboard focus.
    gtk_widget_set_can_target(widget, FALSE);
    gtk_widget_set_can_focus(widget, FALSE);
    hidden_.push_back(GObjectPtr<GtkWidget>::ref(widget));
    gtk_overlay_add_overlay(GTK_OVERLAY(hiddenLayer_), widget);
}

void GtkMainWindow::removeHiddenWebView(platform::WebView& webView) {
    GtkWidget* widget = gtkWidgetOf(webView);
    auto found = std::find_if(hidden_.begin(), hidden_.end(), [&](const auto& held) { return held.get() == widget; });
    if (found == hidden_.end()) return;
    if (gtk_widget_get_parent(widget) == hiddenLayer_) gtk_overlay_remove_overlay(GTK_OVERLAY(hiddenLayer_), widget);
    gtk_widget_set_can_target(widget, TRUE);
    gtk_widget_set_can_focus(widget, TRUE);
    hidden_.erase(found);
}

void GtkMainWindow::minimise() { gtk_window_minimize(gtkWindow()); }

void GtkMainWindow::toggleMaximise() {
    if (gtk_window_is_maximized(gtkWindow())) {
        gtk_window_unmaximize(gtkWindow());
    } else {
        gtk_window_maximize(gtkWindow());
    }
}

void GtkMainWindow::toggleFullScreen() {
    if (gtk_window_is_fullscreen(gtkWindow())) {
        gtk_window_unfullscreen(gtkWindow());
    } else {
        gtk_window_fullscreen(gtkWindow());
    }
}

void GtkMainWindow::close() { gtk_window_close(gtkWindow()); }

gboolean GtkMainWindow::onCloseRequest(GtkWindow* window, gpointer self) {
    auto* owner = static_cast<GtkMainWindow*>(self);
    owner->saveFrame();
    owner->host_.windowCloseRequested(window);
    return TRUE;  // the window object lives as long as its owner; it is never destroyed by a close
}

void GtkMainWindow::onFrameChanged(GObject*, GParamSpec*, gpointer self) {
    static_cast<GtkMainWindow*>(self)->scheduleFrameSave();
}

gboolean GtkMainWindow::onSaveIdle(gpointer self) {
    auto* owner = static_cast<GtkMainWindow*>(self);
    owner->saveSource_ = 0;
    owner->saveFrame();
    return G_SOURCE_REMOVE;
}

void GtkMainWindow::applyBackground(const platform::Color& color) {
    // A class of this window's own, so that each window keeps its colour.
    static unsigned windowCount = 0;
    std::string cssClass = "orvane-window-" + std::to_string(++windowCount);
    std::string css = "window." + cssClass + " { background-color: " + cssColor(color) + "; }";
    background_ = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    compat::loadCss(background_.get(), css.c_str());
    gtk_style_context_add_provider_for_display(gtk_widget_get_display(window_.get()),
                                               GTK_STYLE_PROVIDER(background_.get()),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_widget_add_css_class(window_.get(), cssClass.c_str());
}

void GtkMainWindow::restoreFrame() {
    auto state = stateFile_.load(frameName_);
    if (!state) return;
    gtk_window_set_default_size(gtkWindow(), state->width, state->height);
    if (state->maximized) gtk_window_maximize(gtkWindow());
    if (state->fullscreen) gtk_window_fullscreen(gtkWindow());
}

void GtkMainWindow::scheduleFrameSave() {
    // A drag resizes many times a second: one write per turn of the loop is enough.
    if (saveSource_ == 0) saveSource_ = g_idle_add(onSaveIdle, this);
}

void GtkMainWindow::saveFrame() {
    if (frameName_.empty()) return;
    WindowFrameState state;
    // The default size is the size the window has when neither maximized nor fullscreen.
    gtk_window_get_default_size(gtkWindow(), &state.width, &state.height);
    if (state.width <= 0 || state.height <= 0) return;
    state.maximized = gtk_window_is_maximized(gtkWindow());
    state.fullscreen = gtk_window_is_fullscreen(gtkWindow());
    stateFile_.save(frameName_, state);
}

GtkWindow* gtkWindowOf(platform::Window* window) {
    auto* main = dynamic_cast<GtkMainWindow*>(window);
    return main ? main->gtkWindow() : nullptr;
}

}  // namespace orvane::gtk
