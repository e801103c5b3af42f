#include "web/url_path.h"

#include "platform/url_scheme.h"

namespace orvane {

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
    if (const std::optional<std::string_view> scheme = urlScheme(url)) url.remove_prefix(scheme->size() + 1);
    if (url.substr(0, 2) == "//") {
        const size_t pathStart = url.find('/', 2);
        url = pathStart == std::string_view::npos ? std::string_view() : url.substr(pathStart);
    }
    return url;
}

}  // namespace orvane
