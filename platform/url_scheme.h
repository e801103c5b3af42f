#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

// Not an interface of the seam: the one reading of a URL's scheme, for the core and the
// backends alike (the seam's folder is the one all of them may include).
namespace orvane {

namespace url_scheme_detail {

constexpr bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isSchemeCharacter(char c) {
    return isAsciiAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace url_scheme_detail

// The URL's scheme as written: the leading ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) that a
// ":" ends (RFC 3986, section 3.1). None when the URL does not begin with one.
[[nodiscard]] constexpr std::optional<std::string_view> urlScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = url.substr(0, colon);
    if (scheme.empty() || !url_scheme_detail::isAsciiAlpha(scheme.front())) return std::nullopt;
    if (!std::all_of(scheme.begin(), scheme.end(), url_scheme_detail::isSchemeCharacter)) return std::nullopt;
    return scheme;
}

// The URL's scheme in lower case; empty when the URL does not begin with one.
inline std::string lowerCaseScheme(std::string_view url) {
    const std::optional<std::string_view> scheme = urlScheme(url);
    if (!scheme) return {};
    std::string lower(scheme->size(), '\0');
    std::transform(scheme->begin(), scheme->end(), lower.begin(), url_scheme_detail::asciiLower);
    return lower;
}

}  // namespace orvane
