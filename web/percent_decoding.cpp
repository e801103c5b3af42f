#include "web/percent_decoding.h"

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
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int byte = escapedByte(text, i);
        if (byte < 0) {
            if (strict) return std::nullopt;
            out += '%';
            continue;
        }
        out += static_cast<char>(byte);
        i += 2;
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

}  // namespace orvane
