/*
 * Reads a regular file through one self-closing descriptor until end of file, taking the size from
 * fstat only as a first guess.
 */
#include "web/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

    std::string bytes;
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    for (;;) {
        // Needed for an unchanged file too: after 10 of 10 bytes, a zero-length read would return
        // 0 without proving the end.
        if (filled == bytes.size()) bytes.resize(bytes.size() + 4096);  // the file may have grown
        const ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    // Cuts the unfilled tail, also when the file has shrunk since fstat.
    bytes.resize(filled);
    return bytes;
}

}  // namespace orvane
