#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <variant>

namespace orvane::platform {

// Why something could not be done, in words the farmer or the page can be shown. A type of its
// own, not a bare text, so that an answer that is either a value or a failure cannot mistake one
// for the other (a JSON value is built from a text as readily as from anything else).
//
// The one way a failure is carried through the store and the bridge: a step that gives nothing
// back answers `std::optional<Failure>` (nothing when it was done), a step that gives a value
// answers `Result<T>`. Each function returning either is [[nodiscard]].
struct [[nodiscard]] Failure {
    std::string reason;
    // The system's error behind it, when a system call failed: what a caller tests (a name
    // already taken, say) before it words a failure of its own. The page is given only the reason.
    std::error_code cause{};

    friend bool operator==(const Failure&, const Failure&) = default;
};

// A value, or why there is none.
template <typename T>
using Result = std::variant<T, Failure>;

}  // namespace orvane::platform
