#include "web/url_scheme.h"

namespace orvane {

namespace {

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isSchemeCharacter(char c) { return isAsciiAlpha(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.'; }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string lowerCaseScheme(std::string_view url) {
    if (url.empty() || !isAsciiAlpha(url.front())) return {};
    std::string scheme;
    for (const char c : url) {
        if (c == ':') return scheme;
        if (!isSchemeCharacter(c)) return {};
        scheme += asciiLower(c);
    }
    return {};  // no ":" at all
}

}  // namespace orvane
