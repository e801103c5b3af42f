#include "platform/gtk/gtk_application_host.h"

#include <csignal>
#include <mutex>

#include <glib-unix.h>

#include "platform/app_identity.h"
#include "platform/gtk/gtk_compat.h"
#include "platform/gtk/quit_dialogs.h"

namespace orvane::gtk {

namespace {

// GLib names the application once per process and warns at a second call; windows without a
// title of their own (the file dialogs) and the portals take this name, which otherwise falls
// back to the program name, the application id.
void nameTheApplication() {
    static std::once_flag once;
    std::call_once(once, [] { g_set_application_name(GtkApplicationHost::kDisplayName); });
}

}  // namespace

bool isShownOnScreen(GtkWindow* window) {
    if (!gtk_widget_get_visible(GTK_WIDGET(window))) return false;
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (!surface || !GDK_IS_TOPLEVEL(surface)) return true;
    return (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED) == 0;
}

GtkApplicationHost::GtkApplicationHost(const std::string& applicationId)
    : app_(GObjectPtr<GtkApplication>::adopt(gtk_application_new(applicationId.c_str(), G_APPLICATION_DEFAULT_FLAGS))) {
    // X11 desktops group windows and find the desktop entry by WM_CLASS, which GDK takes from the
    // program name; Wayland desktops use the application id. Both then name the same entry.
    g_set_prgname(applicationId.c_str());
    nameTheApplication();
    // The session manager then tells us when the session is about to end ("query-end").
    g_object_set(app_.get(), "register-session", TRUE, nullptr);
    g_signal_connect(app_.get(), "startup", G_CALLBACK(onStartup), this);
    g_signal_connect(app_.get(), "activate", G_CALLBACK(onActivate), this);
    g_signal_connect(app_.get(), "query-end", G_CALLBACK(onQueryEnd), this);
}

GtkApplicationHost::~GtkApplicationHost() {
    removeSignalSources();
    g_signal_handlers_disconnect_by_data(app_.get(), this);
}

int GtkApplicationHost::run(platform::ApplicationDelegate& delegate) {
    delegate_ = &delegate;
    installSignalSources();
    // The arguments are not used; a second instance forwards its activation and returns 0.
    int status = g_application_run(G_APPLICATION(app_.get()), 0, nullptr);
    removeSignalSources();
    delegate_ = nullptr;
    return exitStatus_ != 0 ? exitStatus_ : status;
}

void GtkApplicationHost::terminate() { requestTermination(); }

void GtkApplicationHost::exitWithStatus(int status) {
    exitStatus_ = status;
    quit();
}

void GtkApplicationHost::replyToApplicationShouldTerminate(bool shouldTerminate) {
    if (!terminationPending_) return;
    terminationPending_ = false;
    if (shouldTerminate) quit();
}

void GtkApplicationHost::activateIgnoringOtherApps() {
    // GTK has no application-wide activation: presenting the active window asks the desktop
    // to bring it, and so the application, ahead of the others.
    GtkWindow* window = gtk_application_get_active_window(app_.get());
    if (window && gtk_widget_get_visible(GTK_WIDGET(window))) gtk_window_present(window);
}

void GtkApplicationHost::hide() {
    for (GList* item = gtk_application_get_windows(app_.get()); item; item = item->next) {
        gtk_window_minimize(GTK_WINDOW(item->data));
    }
}

bool GtkApplicationHost::hasVisibleWindows() const {
    for (GList* item = gtk_application_get_windows(app_.get()); item; item = item->next) {
        if (isShownOnScreen(GTK_WINDOW(item->data))) return true;
    }
    return false;
}

void GtkApplicationHost::windowCloseRequested(GtkWindow* window) {
    bool othersShown = false;
    for (GList* item = gtk_application_get_windows(app_.get()); item; item = item->next) {
        if (item->data != window && isShownOnScreen(GTK_WINDOW(item->data))) othersShown = true;
    }
    if (!othersShown && delegate_ && delegate_->mayQuitWhenLastWindowCloses()) {
        // The window stays up while the page writes out its changes: a hidden page may have its
        // timers slowed down, which would hold up the flush.
        requestTermination();
        return;
    }
    gtk_widget_set_visible(GTK_WIDGET(window), FALSE);
}

void GtkApplicationHost::onStartup(GtkApplication* app, gpointer) {
    // Only the primary instance starts up. It ends only through quit(): windows come and go,
    // the hold stays. (A hold in a second instance would keep it from returning.)
    g_application_hold(G_APPLICATION(app));
    // The installed icon carries the application id as its name (window lists, the About window).
    gtk_window_set_default_icon_name(g_application_get_application_id(G_APPLICATION(app)));
}

void GtkApplicationHost::onActivate(GtkApplication*, gpointer self) {
    static_cast<GtkApplicationHost*>(self)->activated();
}

void GtkApplicationHost::onQueryEnd(GtkApplication*, gpointer self) {
    static_cast<GtkApplicationHost*>(self)->sessionEnding();
}

gboolean GtkApplicationHost::onQuitSignal(gpointer self) {
    static_cast<GtkApplicationHost*>(self)->requestTermination();
    return G_SOURCE_CONTINUE;
}

void GtkApplicationHost::activated() {
    if (!delegate_) return;
    if (!launched_) {
        launched_ = true;
        delegate_->didLaunch();
        return;
    }
    // A second launch of the application: the re-open path.
    delegate_->reopen(hasVisibleWindows());
}

void GtkApplicationHost::sessionEnding() {
    // Holding the logout until the quit path has run lets the page write out what it holds.
    if (logoutInhibitCookie_ == 0) {
        logoutInhibitCookie_ = gtk_application_inhibit(app_.get(), nullptr, GTK_APPLICATION_INHIBIT_LOGOUT,
                                                       identity::kQuitHoldReason);
    }
    requestTermination();
}

void GtkApplicationHost::requestTermination() {
    cancelDialogsForQuit();
    // Before launching has finished there is nothing to write out.
    if (!delegate_ || !launched_) {
        quit();
        return;
    }
    // Pending before the question: the delegate may answer a Later at once, from within.
    terminationPending_ = true;
    switch (delegate_->mayQuit()) {
        case platform::TerminateReply::Now:
            quit();
            break;
        case platform::TerminateReply::Later:
            break;
        case platform::TerminateReply::Cancel:
            terminationPending_ = false;
            break;
    }
}

void GtkApplicationHost::quit() {
    terminationPending_ = false;
    if (logoutInhibitCookie_ != 0) {
        gtk_application_uninhibit(app_.get(), logoutInhibitCookie_);
        logoutInhibitCookie_ = 0;
    }
    g_application_quit(G_APPLICATION(app_.get()));
}

void GtkApplicationHost::installSignalSources() {
    for (int number : {SIGTERM, SIGINT}) signalSources_.push_back(g_unix_signal_add(number, onQuitSignal, this));
}

void GtkApplicationHost::removeSignalSources() {
    for (guint source : signalSources_) g_source_remove(source);
    signalSources_.clear();
}

}  // namespace orvane::gtk
