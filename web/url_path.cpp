#include "web/url_path.h"

namespace orvane {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool isScheme(std::string_view text) {
    if (text.empty() || !isAsciiLetter(text.front())) return false;
    for (const char c : text) {
        const bool allowed = isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace

// Appends a path's components to an absolute path that is already normal ("" for "/"):
// empty and "." components are dropped and each ".." removes the component before it.
void appendNormalizedPath(std::string& normal, std::string_view path) {
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            normal.resize(normal.empty() ? 0 : normal.rfind('/'));
            continue;
        }
        normal += '/';
        normal += component;
    }
}

std::string_view urlPath(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const size_t colon = url.find(':');
    if (colon != std::string_view::npos && isScheme(url.substr(0, colon))) url.remove_prefix(colon + 1);
    if (url.substr(0, 2) == "//") {
        const size_t pathStart = url.find('/', 2);
        url = pathStart == std::string_view::npos ? std::string_view() : url.substr(pathStart);
    }
    return url;
}

}  // namespace orvane
