#pragma once

#include "platform/menu_bar.h"

namespace orvane {

// The application's menu bar for a desktop: the application, File, Edit, View, Window and Help
// menus, with their items, key equivalents and separators, in that desktop's wording. The Mac's
// has its application-hiding items and Control+Command+F for full screen; Linux's names the file
// manager and uses F11.
platform::MenuBar mainMenuBar(platform::Desktop desktop);

}  // namespace orvane
