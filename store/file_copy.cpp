#include "store/file_copy.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace orvane {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

std::error_code copyByReadWrite(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return lastError();
        if (got == 0) return {};
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return lastError();
            done += put;
        }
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
