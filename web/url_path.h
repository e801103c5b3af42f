#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The path component of a URI reference (RFC 3986, section 3), still percent-escaped:
// the scheme, the authority (host), the query and the fragment are left out.
// "kestovar-farm://app/a%20b.js?x#y" gives "/a%20b.js"; "kestovar-farm://app" gives "".
std::string_view urlPath(std::string_view url);

// Appends a path's components to an absolute path that is already normal ("" for "/"):
// empty and "." components are dropped and each ".." removes the component before it.
void appendNormalizedPath(std::string& normal, std::string_view path);

}  // namespace orvane
