#include "web/percent_decoding.h"

#include "web/url_path.h"
#include "web/utf8.h"

#include <algorithm>

namespace orvane {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte spelled by the escape at `at` (which holds a "%"), or -1 when it is no escape.
int escapedByte(std::string_view text, size_t at) {
    if (text.size() - at < 3) return -1;
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::optional<std::string> decode(std::string_view text, bool strict) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t percent = std::min(text.find('%', at), text.size());
        out.append(text, at, percent - at);
        if (percent == text.size()) break;
        const int byte = escapedByte(text, percent);
        if (byte < 0) {
            if (strict) return std::nullopt;
            out += '%';
            at = percent + 1;
        } else {
            out += static_cast<char>(byte);
            at = percent + 3;
        }
    }
    return out;
}

}  // namespace

std::string decodePercentEscapes(std::string_view text) {
    return *decode(text, false);
}

std::optional<std::string> decodePercentEscapesStrictly(std::string_view text) {
    return decode(text, true);
}

std::string decodedRequestPath(std::string_view url) {
    std::string path = decodePercentEscapes(urlPath(url));
    if (path.find('%') == std::string::npos) return path;
    std::optional<std::string> twice = decodePercentEscapesStrictly(path);
    if (twice && isValidUtf8(*twice)) return std::move(*twice);
    return path;
}

}  // namespace orvane
