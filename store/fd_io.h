#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace orvane {

// The read and write loops every file and pipe of the shell goes through: a call that a signal
// interrupts is made again, and a short write is carried on until every byte is out.

// The error errno holds now, for the system call that has just failed.
[[nodiscard]] inline std::error_code lastError() { return {errno, std::generic_category()}; }

// One read(2) of at most `size` bytes: the count read, 0 at the end, or -1 with errno set
// (never EINTR).
[[nodiscard]] ssize_t readSome(int fd, char* buffer, std::size_t size);

// Appends everything from the read position to the end of the file or pipe to `into`; what was
// read before a failure stays appended.
[[nodiscard]] std::error_code readAll(int fd, std::string& into);

// Writes all of `bytes` at the write position.
[[nodiscard]] std::error_code writeAll(int fd, std::string_view bytes);

}  // namespace orvane
