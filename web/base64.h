#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Standard base64 of RFC 4648 (alphabet A-Z a-z 0-9 + /, "=" padding), one line.
std::string base64Encode(std::string_view bytes);

}  // namespace orvane
