#pragma once

#include <optional>
#include <string>
#include <string_view>

@class NSString;
@class NSURL;

namespace orvane::mac {

// UTF-8 text to a Foundation string; text that is not UTF-8 gives the empty string.
NSString* foundationString(std::string_view text);

// A Foundation string as UTF-8, whole (a NUL character stays); a lone surrogate is replaced.
// nil gives the empty string.
std::string utf8Text(NSString* string);

// A URL's absolute text; none for nil or a URL without one.
std::optional<std::string> urlText(NSURL* url);

}  // namespace orvane::mac
