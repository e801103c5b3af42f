#pragma once

#include <string>

#include "platform/platform.h"

namespace orvane::AppInfo {

// The marketing version from the information dictionary, read anew on every call; the fixed
// fallback "4.1" when the dictionary, the key or a text value is missing.
std::string version(platform::Platform& platform);
// The build number, read the same way; "1" when missing.
std::string build(platform::Platform& platform);

}  // namespace orvane::AppInfo
