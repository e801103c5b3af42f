#pragma once

// The GTK, GLib and WebKitGTK version differences of the backend, in one place. The backend is
// written against GTK 4.8, GLib 2.74 and WebKitGTK 6.0 (Debian 12) and builds on later versions.

#include <gio/gio.h>

#if !GLIB_CHECK_VERSION(2, 74, 0)
// GLib 2.74 renamed the empty flag set of GApplication.
#define G_APPLICATION_DEFAULT_FLAGS G_APPLICATION_FLAGS_NONE
#endif
