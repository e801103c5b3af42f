#pragma once

#include <filesystem>

namespace orvane::gtk {

// Where the farmer's files go by default: the XDG Documents folder when it is set and there,
// else the home folder. Never the folder the app was started from.
std::filesystem::path documentsFolder();

}  // namespace orvane::gtk
