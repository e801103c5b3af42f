#pragma once

// The GTK, GLib and WebKitGTK version differences of the backend, in one place. The backend is
// written against GTK 4.8, GLib 2.74 and WebKitGTK 6.0 (Debian 12) and builds on later versions.

#include <gio/gio.h>
#include <gtk/gtk.h>

#if !GLIB_CHECK_VERSION(2, 74, 0)
// GLib 2.74 renamed the empty flag set of GApplication.
#define G_APPLICATION_DEFAULT_FLAGS G_APPLICATION_FLAGS_NONE
#endif

namespace orvane::gtk::compat {

// GTK 4.12 replaced gtk_css_provider_load_from_data with a string loader.
inline void loadCss(GtkCssProvider* provider, const char* css) {
#if GTK_CHECK_VERSION(4, 12, 0)
    gtk_css_provider_load_from_string(provider, css);
#else
    gtk_css_provider_load_from_data(provider, css, -1);
#endif
}

}  // namespace orvane::gtk::compat
