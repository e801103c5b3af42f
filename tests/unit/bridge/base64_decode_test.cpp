/*
 * Tests the strict Base64 decoder with known pairs, round trips through the encoder, and malformed
 * text. A refusal is nullopt, which differs from the empty string that empty input decodes to.
 */
#include "web/base64.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(Base64DecodeStrict, DecodesTheTestVectorsOfRfc4648) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},         {"Zg==", "f"},         {"Zm8=", "fo"},         {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"}, {"Zm9vYmE=", "fooba"}, {"Zm9vYmFy", "foobar"},
    };
    for (const auto& [encoded, decoded] : vectors) {
        EXPECT_EQ(base64DecodeStrict(encoded), std::optional<std::string>(decoded)) << encoded;
    }
}

TEST(Base64DecodeStrict, RoundTripsEveryByteValueAtEveryPaddingLength) {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    // The cuts leave 256, 255 and 254 bytes, which encode with two, no and one padding characters.
    for (size_t cut = 0; cut < 3; ++cut) {
        const std::string part = bytes.substr(cut);
        EXPECT_EQ(base64DecodeStrict(base64Encode(part)), std::optional<std::string>(part)) << cut;
    }
}

TEST(Base64DecodeStrict, RefusesAnythingButTheCanonicalStandardForm) {
    // The non-zero bits cases look valid but are not canonical: 'h' is 33, binary 100001, and its
    // last four bits are not part of the byte, so "Zh==" would yield the same "f" as "Zg==". The
    // NUL case passes its length, 4, because a string built from the bare literal would end before
    // the NUL.
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"line break", "Zm9v\nYmFy"},
        {"carriage return and line feed at the end", "Zm9vYmFy\r\n"},
        {"space", "Zm9v YmFy"},
        {"tab", "\tZm9vYmFy"},
        {"missing padding", "Zm9vYg"},
        {"one of two padding characters missing", "Zm9vYg="},
        {"padding inside", "Zg==Zg=="},
        {"padding in the middle of a group", "Zm=v"},
        {"three padding characters", "Zm9vY==="},
        {"padding alone", "===="},
        {"URL-safe minus", "-_8="},
        {"URL-safe underscore", "Zm9_"},
        {"non-zero bits before two padding characters", "Zh=="},
        {"non-zero bits before one padding character", "Zm9="},
        {"NUL byte", std::string("Zm9\0", 4)},
        {"non-ASCII letter", "Zm9\xC3\xA9"},
        {"a dot", "Zm9."},
    };
    for (const auto& [name, text] : refused) EXPECT_EQ(base64DecodeStrict(text), std::nullopt) << name;
}

}  // namespace
}  // namespace orvane
