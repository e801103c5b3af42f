#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The URL's scheme in lower case: the leading ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) that
// a ":" ends. Empty when the URL does not begin with one.
std::string lowerCaseScheme(std::string_view url);

}  // namespace orvane
