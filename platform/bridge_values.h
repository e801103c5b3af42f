#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/failure.h"

// Not an interface of the seam: what every backend's bridge shares when it turns page values
// into bridge values and answers the page.
namespace orvane::platform {

// The bounds of one conversion of a page value: no message of the bridge comes near either, and
// a value past them (a cyclic one, say) is refused rather than expanded.
inline constexpr int kMaxJsonDepth = 256;
inline constexpr int kMaxJsonNodes = 10000;

// The largest text one message of these actions may carry, in bytes of UTF-8. A form's draft is
// a few kilobytes; the page sends a document in parts of 2^20 UTF-16 units, at most 3 bytes each,
// and the limit leaves a margin over that. Each is checked before the text is copied, so that a
// page cannot stall the main thread with one enormous text.
inline constexpr std::size_t kMaxDraftTextBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxDocumentPartTextBytes = std::size_t{4} << 20;
// One of this computer's files in a shared farm's folder: a log segment is a few hundred
// kilobytes at most; a longer file (a large farm's compacted state) comes in parts, each of them
// held to the document's part limit.
inline constexpr std::size_t kMaxSharedWriteTextBytes = std::size_t{4} << 20;
// An action's name is a short word; a longer text is no action and is not copied to find out.
inline constexpr std::size_t kMaxActionUnits = 64;

// The limit on every text of a message whose action is `action`; none for an action without one.
inline std::optional<std::size_t> textLimitOfAction(std::string_view action) {
    if (action == "draft") return kMaxDraftTextBytes;
    if (action == "persistPart" || action == "sharedWritePart") return kMaxDocumentPartTextBytes;
    if (action == "sharedWrite") return kMaxSharedWriteTextBytes;
    return std::nullopt;
}

// The error a message with a text past its action's limit is answered with.
inline Failure textTooLargeFailure(std::string_view action, std::size_t limit) {
    return {"The \"" + std::string(action) + "\" message was refused: it carries a text of more than " +
            std::to_string(limit / (std::size_t{1} << 20)) + " MiB"};
}

// What one conversion of a page value has spent of those bounds. Page values may share
// sub-objects, which a conversion expands, so every value reached counts, each time it is reached.
class ConversionBudget {
public:
    // Spends one value at `depth`; false once either bound is passed, and from then on.
    bool spend(int depth) {
        if (depth > kMaxJsonDepth || ++values_ > kMaxJsonNodes) exceeded_ = true;
        return !exceeded_;
    }
    [[nodiscard]] bool exceeded() const { return exceeded_ || textTooLarge_; }

    // From now on every text holds at most `bytes` of UTF-8.
    void limitTexts(std::size_t bytes) { textLimit_ = bytes; }
    // Asked before a text is copied, with its length in UTF-16 units: each takes at least one
    // byte of UTF-8, so a text longer than the limit in units is past it in bytes.
    bool admitsTextOfUnits(std::size_t units) { return admitsTextOfBytes(units); }
    // Asked with the text's size in UTF-8, once known.
    bool admitsTextOfBytes(std::size_t bytes) {
        if (textLimit_ && bytes > *textLimit_) textTooLarge_ = true;
        return !textTooLarge_;
    }
    [[nodiscard]] bool textTooLarge() const { return textTooLarge_; }
    [[nodiscard]] bool limitsTexts() const { return textLimit_.has_value(); }

private:
    int values_ = 0;
    bool exceeded_ = false;
    std::optional<std::size_t> textLimit_;
    bool textTooLarge_ = false;
};

// A bridge message as a backend converts it from the page's value.
struct ConvertedMessage {
    // Null when the value was past the bounds of a conversion: the bridge refuses it as malformed.
    nlohmann::json body;
    // Set when a text was past its action's limit: the backend answers with this error and the
    // message goes no further.
    std::optional<Failure> refusal;
};

// Converts one message whose action the backend has read first (none when the value has no short
// text as its action): the texts of an action with a limit are held to it by `budget` before they
// are copied, and a message with a text past it is refused whole. `convert` runs the backend's own
// conversion of the whole value within `budget`, giving none past its bounds.
template <typename Convert>
ConvertedMessage convertMessage(const std::optional<std::string>& action, ConversionBudget& budget, Convert&& convert) {
    const std::optional<std::size_t> limit = action ? textLimitOfAction(*action) : std::nullopt;
    if (limit) budget.limitTexts(*limit);
    std::optional<nlohmann::json> body = convert();
    if (budget.textTooLarge()) return {nullptr, textTooLargeFailure(action.value_or(""), limit.value_or(0))};
    return {body.value_or(nullptr), std::nullopt};
}

// The page's answer when a message is dropped without a reply.
inline constexpr const char* kUnansweredMessageError = "The message was not answered";

// A page number as a bridge value: a whole number within +-2^53 becomes a json integer, any other
// number a double, and NaN and the infinities null, as JSON.stringify writes them.
inline nlohmann::json bridgeNumber(double number) {
    constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53
    if (!std::isfinite(number)) return nullptr;
    if (std::trunc(number) == number && std::fabs(number) <= kLargestExactInteger)
        return static_cast<std::int64_t>(number);
    return number;
}

}  // namespace orvane::platform
