#pragma once

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

// Not an interface of the seam: what every backend's bridge shares when it turns page values
// into bridge values and answers the page.
namespace orvane::platform {

// The bounds of one conversion of a page value: no message of the bridge comes near either, and
// a value past them (a cyclic one, say) is refused rather than expanded.
inline constexpr int kMaxJsonDepth = 256;
inline constexpr int kMaxJsonNodes = 10000;

// What one conversion of a page value has spent of those bounds. Page values may share
// sub-objects, which a conversion expands, so every value reached counts, each time it is reached.
class ConversionBudget {
public:
    // Spends one value at `depth`; false once either bound is passed, and from then on.
    bool spend(int depth) {
        if (depth > kMaxJsonDepth || ++values_ > kMaxJsonNodes) exceeded_ = true;
        return !exceeded_;
    }
    [[nodiscard]] bool exceeded() const { return exceeded_; }

private:
    int values_ = 0;
    bool exceeded_ = false;
};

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
