#pragma once

#include "platform/menu_bar.h"

namespace orvane {

// The application's menu bar: the application, File, Edit, View, Window and Help menus, with
// their items, key equivalents and separators. Actions ending in a colon are the platform's
// standard actions; the others are the application's commands (MenuCommands).
platform::MenuBar mainMenuBar();

}  // namespace orvane
