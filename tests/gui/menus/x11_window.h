#pragma once

#include <gtk/gtk.h>

namespace orvane::test_support {

// The X11 window behind a mapped GTK window; 0 on another display server. (Kept apart: the X11
// headers' macros clash with GoogleTest's names.)
unsigned long x11WindowOf(GtkWindow* window);

}  // namespace orvane::test_support
