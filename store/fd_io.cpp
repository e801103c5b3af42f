#include "store/fd_io.h"

#include <cerrno>
#include <unistd.h>

namespace orvane {
namespace {

constexpr std::size_t kReadChunk = std::size_t{16} * 1024;

}  // namespace

ssize_t readSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

std::error_code readAll(int fd, std::string& into) {
    char chunk[kReadChunk];
    for (;;) {
        ssize_t got = 0;
        if (into.capacity() > into.size()) {
            // Into the spare room first, so that a caller who reserved the file's size reads
            // it without a copy.
            const std::size_t filled = into.size();
            into.resize(into.capacity());
            got = readSome(fd, into.data() + filled, into.size() - filled);
            into.resize(filled + static_cast<std::size_t>(got > 0 ? got : 0));
        } else {
            got = readSome(fd, chunk, sizeof chunk);
            if (got > 0) into.append(chunk, static_cast<std::size_t>(got));
        }
        if (got < 0) return lastError();
        if (got == 0) return {};
    }
}

std::error_code writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return lastError();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace orvane
