#include "web/proposed_file_name.h"

namespace orvane {

namespace {

// The C0 controls, DEL, and the C1 controls U+0080 to U+009F (in UTF-8: 0xC2 0x80 to 0xC2 0x9F).
size_t controlLengthAt(const std::string& text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return 1;
    if (byte == 0xC2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
}

std::string withoutControls(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (const size_t length = controlLengthAt(text, at)) {
            at += length;
            continue;
        }
        kept.push_back(text[at++]);
    }
    return kept;
}

}  // namespace

std::string proposedFileName(const std::string& given) {
    std::string name = withoutControls(given);
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    name.erase(0, name.find_first_not_of('.'));
    return name;
}

}  // namespace orvane
