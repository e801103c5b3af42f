#include "store/name_characters.h"

namespace orvane {
namespace {

unsigned char byteAt(std::string_view text, std::size_t at) {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

// The length in bytes of the hidden character that starts at `at`, or 0. Matched on the bytes of
// each character's one UTF-8 form, so that ill-formed input is never misread as one.
std::size_t hiddenLengthAt(std::string_view text, std::size_t at) {
    const unsigned char first = byteAt(text, at);
    const unsigned char second = byteAt(text, at + 1);
    const unsigned char third = byteAt(text, at + 2);
    if (first < 0x20 || first == 0x7F) return 1;
    if (first == 0xC2 && second >= 0x80 && second <= 0x9F) return 2;  // C1 controls
    if (first == 0xD8 && second == 0x9C) return 2;                    // U+061C
    if (first != 0xE2) return 0;
    if (second == 0x80 && (third == 0x8E || third == 0x8F)) return 3;   // U+200E, U+200F
    if (second == 0x80 && third >= 0xAA && third <= 0xAE) return 3;     // U+202A to U+202E
    if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return 3;     // U+2066 to U+2069
    return 0;
}

}  // namespace

std::string replaceHiddenNameCharacters(std::string_view utf8, std::string_view replacement) {
    std::string kept;
    kept.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        if (const std::size_t length = hiddenLengthAt(utf8, at)) {
            kept += replacement;
            at += length;
            continue;
        }
        kept.push_back(utf8[at++]);
    }
    return kept;
}

}  // namespace orvane
