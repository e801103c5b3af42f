#pragma once

#include <string>

namespace orvane::platform {

// Why something could not be done, in words the farmer or the page can be shown. A type of its
// own, not a bare text, so that an answer that is either a value or a failure cannot mistake one
// for the other (a JSON value is built from a text as readily as from anything else).
struct [[nodiscard]] Failure {
    std::string reason;
};

}  // namespace orvane::platform
