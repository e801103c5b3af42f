// Property: whatever bytes the page sends as a snapshot's reason, the cleaned reason is valid
// UTF-8 with no "/", no control character and no bidirectional control, at most 40 user-perceived characters and short
// enough for a file name of 255 bytes. For a reason that is valid UTF-8, it is exactly the reason
// with "/", control characters and bidirectional controls made "-", cut at the last cluster boundary within both limits
// (or whole when it is within them), so that nothing else is changed.
// The boundaries are found here through ICU's UTF-8 text API, not the UTF-16 copy that the
// cleaning makes, so that a slip in converting offsets between the two shows.
// Input: the reason's bytes.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unicode/utext.h>

#include "store/snapshot_name.h"
#include "web/utf8.h"

namespace {

// The byte offsets after each extended grapheme cluster of a valid UTF-8 text, in order.
std::vector<std::size_t> clusterEnds(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> text(
        utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status), &utext_close);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> clusters(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), &ubrk_close);
    if (U_FAILURE(status)) std::abort();
    ubrk_setUText(clusters.get(), text.get(), &status);
    if (U_FAILURE(status)) std::abort();
    std::vector<std::size_t> ends;
    ubrk_first(clusters.get());
    for (int32_t end = ubrk_next(clusters.get()); end != UBRK_DONE; end = ubrk_next(clusters.get()))
        ends.push_back(static_cast<std::size_t>(end));
    return ends;
}

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }

// By Unicode's own character properties: general category Cc, or Bidi_Control.
bool isHidden(UChar32 c) { return u_charType(c) == U_CONTROL_CHAR || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL); }

// A valid UTF-8 text with "/" and every hidden character made "-".
std::string slashesAndControlsReplaced(std::string_view reason) {
    std::string replaced;
    for (int32_t at = 0, length = static_cast<int32_t>(reason.size()); at < length;) {
        const int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(reason.data(), at, length, c);
        if (c == '/' || isHidden(c)) replaced += '-';
        else replaced.append(reason.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    }
    return replaced;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reason(reinterpret_cast<const char*>(data), size);
    const std::string cleaned = orvane::cleanSnapshotReason(reason);

    if (!orvane::isValidUtf8(cleaned)) std::abort();
    if (cleaned.find('/') != std::string::npos) std::abort();
    for (char c : cleaned) {
        if (isControl(c)) std::abort();
    }
    if (clusterEnds(cleaned).size() > orvane::kSnapshotReasonLength) std::abort();
    if (orvane::snapshotFileName(0, reason, orvane::kSnapshotNameTries).size() > 255) std::abort();

    if (!orvane::isValidUtf8(reason)) return 0;
    const std::string replaced = slashesAndControlsReplaced(reason);
    std::size_t expectedLength = 0;
    const std::vector<std::size_t> ends = clusterEnds(replaced);
    for (std::size_t i = 0; i < ends.size() && i < orvane::kSnapshotReasonLength; ++i) {
        if (ends[i] > orvane::kSnapshotReasonMaxBytes) break;
        expectedLength = ends[i];
    }
    if (cleaned != std::string_view(replaced).substr(0, expectedLength)) std::abort();
    return 0;
}
