#include "platform/gtk/system_clock.h"

#include <glib.h>

namespace orvane::gtk {

double SystemClock::now() const { return static_cast<double>(g_get_real_time()) / G_USEC_PER_SEC; }

}  // namespace orvane::gtk
