#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Standard base64 of RFC 4648 (alphabet A-Z a-z 0-9 + /, "=" padding), one line.
std::string base64Encode(std::string_view bytes);
// The length of the base64 text of `byteCount` bytes, and that text written at `out`, which
// must have room for it: for a text built around the encoding without copying it again.
size_t base64EncodedSize(size_t byteCount);
void base64EncodeInto(char* out, std::string_view bytes);

// The bytes of a standard base64 text, decoded without ignoring anything: the alphabet of
// base64Encode only, "=" padding so that the length is a multiple of four, padding only at the
// very end, and the unused bits before the padding zero. The last rule keeps exactly one accepted
// text for each byte string (the canonical encoding), so no bits of the input are dropped
// silently. Anything else, white space and line breaks included, gives none.
[[nodiscard]] std::optional<std::string> base64DecodeStrict(std::string_view text);

}  // namespace orvane
