#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Percent-decoding of URL text (RFC 3986, section 2.1): each "%" with two hexadecimal digits
// becomes the byte they spell. The result is bytes, not necessarily UTF-8.

// Keeps a "%" that is not followed by two hexadecimal digits as it is, the way engines
// pass such URLs on (a page may ask for "50%off.png").
std::string decodePercentEscapes(std::string_view text);

// Fails on a "%" that is not followed by two hexadecimal digits.
[[nodiscard]] std::optional<std::string> decodePercentEscapesStrictly(std::string_view text);

// The path of a request under the private scheme as the files are looked up by: the URL's path
// decoded once, and once more unless that second decoding fails or gives no valid UTF-8.
std::string decodedRequestPath(std::string_view url);

}  // namespace orvane
