#pragma once

#include <string>
#include <string_view>

namespace orvane {

// `utf8` with every character that must never reach a file name replaced by `replacement`
// (which may be empty): the C0 controls, DEL, the C1 controls (U+0080 to U+009F) and the
// bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which
// would make a name show other than it is ("\u202Egpj.csv" reads as "vsc.jpg"). Bytes that are
// not well-formed UTF-8 pass through unchanged.
std::string replaceHiddenNameCharacters(std::string_view utf8, std::string_view replacement);

}  // namespace orvane
