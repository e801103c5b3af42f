#pragma once

#include <gtk/gtk.h>

#include "platform/about_panel.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/workspace.h"

namespace orvane::gtk {

class GtkApplicationHost;

// A small About window of our own. GtkAboutDialog cannot show the credits as they are: its
// comments are plain text (no fonts, colours or links), the website is a separate link in a row
// of its own, and nothing follows it but the copyright; so the four centred lines with a link
// on one of them would have to be split over three places. This window shows the icon, the
// name, the version and the credits as one label that keeps the runs.
//
// The window is no window of the application: it never counts as the last window shown, and the
// menu's accelerators stay with the main window. Closing it hides it; it is kept for the next time.
class GtkAboutPanel final : public platform::AboutPanel {
public:
    GtkAboutPanel(GtkApplicationHost& host, platform::Workspace& workspace);
    ~GtkAboutPanel() override;
    GtkAboutPanel(const GtkAboutPanel&) = delete;
    GtkAboutPanel& operator=(const GtkAboutPanel&) = delete;

    void showAbout(const platform::AboutPanelOptions& options) override;

    // The window once it has been asked for; nullptr before.
    GtkWindow* window() const { return window_ ? GTK_WINDOW(window_.get()) : nullptr; }
    GtkLabel* nameLabel() const { return name_; }
    GtkLabel* versionLabel() const { return version_; }
    GtkLabel* creditsLabel() const { return credits_; }

private:
    static gboolean onActivateLink(GtkLabel* label, const char* uri, gpointer self);

    void build();

    GtkApplicationHost& host_;
    platform::Workspace& workspace_;
    GObjectPtr<GtkWidget> window_;
    GtkImage* icon_ = nullptr;
    GtkLabel* name_ = nullptr;
    GtkLabel* version_ = nullptr;
    GtkLabel* credits_ = nullptr;
};

}  // namespace orvane::gtk
