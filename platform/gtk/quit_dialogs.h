#pragma once

#include <gtk/gtk.h>

namespace orvane::gtk {

// The dialogs a quit closes, as if the farmer had pressed Cancel, before the page is flushed.
// WebKit runs the print dialog in a main loop of its own, which the application's quit cannot
// end, so a logout or a SIGTERM would wait on it for as long as it stays open; a file chooser
// left open would never give its answer.
void cancelDialogsForQuit();

// Makes `chooser` one that cancelDialogsForQuit closes, until it answers.
void closeAtQuit(GtkNativeDialog* chooser);

}  // namespace orvane::gtk
