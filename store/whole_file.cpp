/*
 * Reads a regular file into a string through one descriptor; type and size come from fstat after
 * opening, so they describe the very file that is read.
 */
#include "store/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "store/fd_io.h"
#include "store/file_descriptor.h"

namespace orvane {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    if (readAll(fd.get(), bytes)) return std::nullopt;
    return bytes;
}

}  // namespace orvane
