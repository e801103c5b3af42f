#pragma once

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "platform/application.h"
#include "platform/app_identity.h"
#include "platform/gtk/gobject_ptr.h"

namespace orvane::gtk {

// The application on GtkApplication, one instance per user session: a second launch activates
// the running instance (which takes the re-open path) and exits 0. Every quit request, the
// Quit action, closing the last window, SIGTERM, SIGINT and the end of the desktop session,
// asks the delegate through mayQuit.
class GtkApplicationHost final : public platform::Application {
public:
    static constexpr const char* kApplicationId = "com.kestovar.Ploverly";
    // What dialogs, portals and window lists call the application.
    static constexpr const char* kDisplayName = identity::kApplicationName;

    explicit GtkApplicationHost(const std::string& applicationId = kApplicationId);
    ~GtkApplicationHost() override;
    GtkApplicationHost(const GtkApplicationHost&) = delete;
    GtkApplicationHost& operator=(const GtkApplicationHost&) = delete;

    int run(platform::ApplicationDelegate& delegate) override;
    void terminate() override;
    void exitWithStatus(int status) override;
    void replyToApplicationShouldTerminate(bool shouldTerminate) override;
    void activateIgnoringOtherApps() override;
    void hide() override;

    GtkApplication* gtkApplication() const { return app_.get(); }
    // Whether a window of the application is shown and not minimized.
    bool hasVisibleWindows() const;
    // A window of the application was asked to close. The window is never destroyed here:
    // when it is the last one shown and the delegate wants it, the quit path starts (the window
    // stays up while the delegate finishes); otherwise the window is hidden and kept.
    void windowCloseRequested(GtkWindow* window);

private:
    static void onStartup(GtkApplication* app, gpointer self);
    static void onActivate(GtkApplication* app, gpointer self);
    static void onQueryEnd(GtkApplication* app, gpointer self);
    static gboolean onQuitSignal(gpointer self);

    void activated();
    void sessionEnding();
    void requestTermination();
    void quit();
    void installSignalSources();
    void removeSignalSources();

    GObjectPtr<GtkApplication> app_;
    platform::ApplicationDelegate* delegate_ = nullptr;
    bool launched_ = false;
    bool terminationPending_ = false;
    int exitStatus_ = 0;
    guint logoutInhibitCookie_ = 0;
    std::vector<guint> signalSources_;
};

// Shown and not minimized: what the desktop counts as a visible window.
bool isShownOnScreen(GtkWindow* window);

}  // namespace orvane::gtk
