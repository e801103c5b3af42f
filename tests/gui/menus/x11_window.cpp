/*
 * Finds the X11 window id behind a GTK window, giving 0 without an X11 surface.
 */
#include "tests/gui/menus/x11_window.h"

#include <gdk/x11/gdkx.h>

namespace orvane::test_support {

unsigned long x11WindowOf(GtkWindow* window) {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (!surface || !GDK_IS_X11_SURFACE(surface)) return 0;
    return gdk_x11_surface_get_xid(surface);
}

}  // namespace orvane::test_support
