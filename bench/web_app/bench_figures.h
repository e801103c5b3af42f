#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace orvane::bench {

// The wall clock in milliseconds since 1970, the page's `performance.timeOrigin` scale.
inline double wallMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The median of the samples; of an even count, the mean of the middle two.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace orvane::bench
