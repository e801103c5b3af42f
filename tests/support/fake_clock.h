#pragma once

#include <atomic>

#include "platform/clock.h"

namespace orvane::test_support {

// A virtual wall clock: it reads what the test set, and optionally moves on by a fixed step
// after every read, so that code reading the clock twice can be told apart. Safe to read from
// any thread.
class FakeClock : public platform::Clock {
public:
    explicit FakeClock(double now = 0.0) : now_(now) {}

    double now() const override {
        double step = stepPerRead_.load();
        double current = now_.load();
        while (step != 0.0 && !now_.compare_exchange_weak(current, current + step)) {
        }
        return current;
    }

    void set(double seconds) { now_.store(seconds); }
    void advance(double seconds) {
        double current = now_.load();
        while (!now_.compare_exchange_weak(current, current + seconds)) {
        }
    }
    void setStepPerRead(double seconds) { stepPerRead_.store(seconds); }

private:
    mutable std::atomic<double> now_;
    std::atomic<double> stepPerRead_{0.0};
};

}  // namespace orvane::test_support
