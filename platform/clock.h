#pragma once

namespace orvane::platform {

// The wall clock, in seconds since 1970-01-01 00:00:00 UTC (negative before it).
struct Clock {
    virtual double now() const = 0;
    virtual ~Clock() = default;
};

}  // namespace orvane::platform
