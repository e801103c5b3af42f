#pragma once

#include "platform/clock.h"

namespace orvane::gtk {

// The wall clock (GLib's real time), in seconds since 1970.
class SystemClock final : public platform::Clock {
public:
    double now() const override;
};

}  // namespace orvane::gtk
