#pragma once

#include "platform/clock.h"

namespace orvane::mac {

// The wall clock (NSDate), in seconds since 1970.
class MacClock final : public platform::Clock {
public:
    double now() const override;
};

}  // namespace orvane::mac
