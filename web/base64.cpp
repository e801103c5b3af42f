#include "web/base64.h"

#include <array>
#include <cstring>

namespace orvane {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr signed char kNotInAlphabet = -1;

constexpr std::array<signed char, 256> makeSextetTable() {
    std::array<signed char, 256> table{};
    table.fill(kNotInAlphabet);
    for (int value = 0; value < 64; ++value) table[static_cast<unsigned char>(kAlphabet[value])] = static_cast<signed char>(value);
    return table;
}

constexpr std::array<signed char, 256> kSextets = makeSextetTable();

int sextet(char character) { return kSextets[static_cast<unsigned char>(character)]; }

// How many "=" end the last group of four: 0, 1 or 2. "x===" and "====" count as none and are
// then refused because "=" is not in the alphabet.
size_t paddingOf(std::string_view lastGroup) {
    if (lastGroup[3] != '=') return 0;
    return lastGroup[2] == '=' ? 2 : 1;
}

}  // namespace

size_t base64EncodedSize(size_t byteCount) { return (byteCount + 2) / 3 * 4; }

// Two output characters per twelve input bits: one table lookup where there were two. Whole
// groups of three bytes are written without any check per character.
void base64EncodeInto(char* out, std::string_view bytes) {
    static const std::array<char, 8192> pairs = [] {
        std::array<char, 8192> table{};
        for (size_t value = 0; value < 4096; ++value) {
            table[2 * value] = kAlphabet[value >> 6];
            table[2 * value + 1] = kAlphabet[value & 63];
        }
        return table;
    }();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t whole = bytes.size() / 3 * 3;
    for (size_t i = 0; i < whole; i += 3, out += 4) {
        const unsigned triple = static_cast<unsigned>(in[i]) << 16 | static_cast<unsigned>(in[i + 1]) << 8 | in[i + 2];
        std::memcpy(out, &pairs[2 * static_cast<size_t>(triple >> 12)], 2);
        std::memcpy(out + 2, &pairs[2 * static_cast<size_t>(triple & 0xFFFu)], 2);
    }
    const size_t rest = bytes.size() - whole;
    if (rest > 0) {
        unsigned triple = static_cast<unsigned>(in[whole]) << 16;
        if (rest == 2) triple |= static_cast<unsigned>(in[whole + 1]) << 8;
        out[0] = kAlphabet[triple >> 18 & 63];
        out[1] = kAlphabet[triple >> 12 & 63];
        out[2] = rest == 2 ? kAlphabet[triple >> 6 & 63] : '=';
        out[3] = '=';
    }
}

std::string base64Encode(std::string_view bytes) {
    std::string out(base64EncodedSize(bytes.size()), '\0');
    base64EncodeInto(out.data(), bytes);
    return out;
}

std::optional<std::string> base64DecodeStrict(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t start = 0; start < text.size(); start += 4) {
        const std::string_view group = text.substr(start, 4);
        const size_t padding = start + 4 == text.size() ? paddingOf(group) : 0;
        const int a = sextet(group[0]);
        const int b = sextet(group[1]);
        const int c = padding >= 2 ? 0 : sextet(group[2]);
        const int d = padding >= 1 ? 0 : sextet(group[3]);
        if (a < 0 || b < 0 || c < 0 || d < 0) return std::nullopt;
        // Bits that the padding leaves unused must be zero, as an encoder writes them.
        if ((padding == 2 && (b & 0x0F) != 0) || (padding == 1 && (c & 0x03) != 0)) return std::nullopt;
        const unsigned triple = static_cast<unsigned>(a) << 18 | static_cast<unsigned>(b) << 12 |
                                static_cast<unsigned>(c) << 6 | static_cast<unsigned>(d);
        out += static_cast<char>(triple >> 16 & 0xFF);
        if (padding < 2) out += static_cast<char>(triple >> 8 & 0xFF);
        if (padding < 1) out += static_cast<char>(triple & 0xFF);
    }
    return out;
}

}  // namespace orvane
