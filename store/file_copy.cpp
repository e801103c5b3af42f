#include "store/file_copy.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

#include "store/fd_io.h"

namespace orvane {
namespace {

std::error_code copyByReadWrite(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = readSome(from, buffer.data(), buffer.size());
        if (got < 0) return lastError();
        if (got == 0) return {};
        if (auto error = writeAll(to, {buffer.data(), static_cast<std::size_t>(got)})) return error;
    }
}

}  // namespace

std::error_code copyContents(int from, int to) {
#ifdef __linux__
    // Falls back to reading and writing where the file systems do not offer the in-kernel copy.
    for (bool first = true;; first = false) {
        ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied > 0) continue;
        if (copied == 0) return {};
        if (errno == EINTR) continue;
        if (first && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP))
            return copyByReadWrite(from, to);
        return lastError();
    }
#else
    return copyByReadWrite(from, to);
#endif
}

}  // namespace orvane
