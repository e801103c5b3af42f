// Property: the strict decoder accepts exactly the texts that a plain reference decoder of the
// standard alphabet with "=" padding and zero pad bits accepts, with the same bytes; an accepted
// text is what the encoder writes for those bytes; and any bytes survive encoding and decoding.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "web/base64.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Written for plainness, not speed: a bit accumulator over the characters before the padding.
std::optional<std::string> referenceDecode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return std::nullopt;
    const std::string_view data = text.substr(0, text.size() - padding);
    std::string out;
    unsigned long bits = 0;
    int bitCount = 0;
    for (char c : data) {
        const std::size_t value = kAlphabet.find(c);
        if (value == std::string_view::npos) return std::nullopt;
        bits = (bits << 6 | value) & 0xFFFFFF;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out += static_cast<char>(bits >> bitCount & 0xFF);
        }
    }
    // What is left over must be the zero pad bits of a last group of two or three characters.
    if (bitCount != 0 && (bits & ((1ul << bitCount) - 1)) != 0) return std::nullopt;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::optional<std::string> strict = orvane::base64DecodeStrict(input);
    const std::optional<std::string> reference = referenceDecode(input);
    if (strict != reference) std::abort();
    if (strict && orvane::base64Encode(*strict) != input) std::abort();

    const std::string encoded = orvane::base64Encode(input);
    if (encoded.size() != (size + 2) / 3 * 4) std::abort();
    if (orvane::base64DecodeStrict(encoded) != std::optional<std::string>(std::string(input))) std::abort();
    return 0;
}
