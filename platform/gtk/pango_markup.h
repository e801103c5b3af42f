#pragma once

#include <string>

#include <gtk/gtk.h>

#include "platform/attributed_text.h"

namespace orvane::gtk {

// Attributed text as a GtkLabel shows it: Pango markup with GtkLabel's <a href> links.
struct LabelMarkup {
    std::string markup;
    GtkJustification justification = GTK_JUSTIFY_LEFT;
};

// The system font keeps the desktop's family at the run's size; the secondary label colour is the
// theme's text colour at the strength of GTK's dimmed labels; a link has no colour of its own,
// so the theme's link colour applies. A label justifies all its lines alike: the alignment of the
// first run applies to the whole text.
LabelMarkup labelMarkup(const platform::AttributedText& text);

}  // namespace orvane::gtk
