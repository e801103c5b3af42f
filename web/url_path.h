#pragma once

#include <string_view>

namespace orvane {

// The path component of a URI reference (RFC 3986, section 3), still percent-escaped:
// the scheme, the authority (host), the query and the fragment are left out.
// "kestovar-farm://app/a%20b.js?x#y" gives "/a%20b.js"; "kestovar-farm://app" gives "".
std::string_view urlPath(std::string_view url);

}  // namespace orvane
