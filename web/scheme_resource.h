#pragma once

#include <optional>
#include <string>

#include "platform/scheme_task.h"

namespace orvane {

// Asks `handler` for `url` the way the engine does and returns the body of a 200 answer; none
// for any other status or a failed request. Every rule of what is served stays the handler's.
[[nodiscard]] std::optional<std::string> fetchFromSchemeHandler(platform::SchemeHandler& handler, const std::string& url);

}  // namespace orvane
