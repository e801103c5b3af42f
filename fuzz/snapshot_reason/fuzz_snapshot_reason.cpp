// Property: whatever bytes the page sends as a snapshot's reason, the cleaned reason is valid
// UTF-8 with no "/" and at most 40 user-perceived characters. For a reason that is valid UTF-8,
// it is exactly the reason with "/" made "-", cut at its 40th cluster boundary (or whole when it
// is shorter), so that nothing else is changed.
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

std::string slashesReplaced(std::string_view reason) {
    std::string replaced(reason);
    for (char& c : replaced) {
        if (c == '/') c = '-';
    }
    return replaced;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reason(reinterpret_cast<const char*>(data), size);
    const std::string cleaned = orvane::cleanSnapshotReason(reason);

    if (!orvane::isValidUtf8(cleaned)) std::abort();
    if (cleaned.find('/') != std::string::npos) std::abort();
    if (clusterEnds(cleaned).size() > orvane::kSnapshotReasonLength) std::abort();

    if (!orvane::isValidUtf8(reason)) return 0;
    const std::string replaced = slashesReplaced(reason);
    const std::vector<std::size_t> ends = clusterEnds(replaced);
    const std::size_t expectedLength =
        ends.size() <= orvane::kSnapshotReasonLength ? replaced.size() : ends[orvane::kSnapshotReasonLength - 1];
    if (cleaned != std::string_view(replaced).substr(0, expectedLength)) std::abort();
    return 0;
}
