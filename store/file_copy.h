#pragma once

#include <system_error>

namespace orvane {

// Copies everything from the read position of `from` to the write position of `to`, in the
// kernel where the file systems allow it.
[[nodiscard]] std::error_code copyContents(int from, int to);

}  // namespace orvane
