#include "store/durable_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <system_error>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {
namespace {

std::string failure(const std::filesystem::path& target, int error) {
    return "Could not save \"" + target.string() + "\": " + std::generic_category().message(error);
}

// Temporary files are named: this prefix, the writing process's id, "-", a counter.
std::string temporaryNamePrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".saving-";
}

// A hidden name beside the target that no other writer in this process or another one picks.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
    static std::atomic<unsigned long> counter{0};
    std::string name =
        temporaryNamePrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return target.parent_path() / name;
}

// The id of the process that wrote a temporary file of ours, or none when `name` is not one.
std::optional<pid_t> temporaryFileWriter(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return std::nullopt;
    const bool digitsAroundOneDash = name.find_first_not_of("0123456789-") == std::string_view::npos &&
                                     name.find('-', dash + 1) == std::string_view::npos;
    if (!digitsAroundOneDash) return std::nullopt;
    pid_t pid = 0;
    const auto parsed = std::from_chars(name.data(), name.data() + dash, pid);
    if (parsed.ec != std::errc() || parsed.ptr != name.data() + dash) return std::nullopt;
    if (pid <= 0) return std::nullopt;  // 0 and below would name process groups to kill()
    return pid;
}

// Only a process that is certainly gone: one of another user's answers EPERM and counts as live.
bool processHasEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

int createTemporaryFile(const std::filesystem::path& target, std::filesystem::path& chosen) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        chosen = temporaryPathFor(target);
        int fd = ::open(chosen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool flushToDisk(int fd) {
#ifdef __APPLE__
    // fsync on macOS leaves the data in the drive's cache; F_FULLFSYNC asks the drive too.
    if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
    return ::fsync(fd) == 0;
}

// Writes and flushes the temporary file; on failure removes it and keeps errno.
bool fillTemporaryFile(int fd, const std::filesystem::path& temporary, std::string_view bytes) {
    bool ok = writeAll(fd, bytes) && flushToDisk(fd);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = error;
    }
    return ok;
}

bool flushFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = flushToDisk(fd);
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

}  // namespace

std::optional<std::string> writeFileDurably(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path temporary;
    int fd = createTemporaryFile(target, temporary);
    if (fd < 0) return failure(target, errno);
    if (!fillTemporaryFile(fd, temporary, bytes)) return failure(target, errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return failure(target, error);
    }
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (!flushFolder(folder)) return failure(target, errno);
    return std::nullopt;
}

void removeStrayTemporaryFiles(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const std::string prefix = temporaryNamePrefix(target);
    std::vector<std::filesystem::path> stray;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        const std::optional<pid_t> writer = temporaryFileWriter(entries->path().filename().string(), prefix);
        if (writer && processHasEnded(*writer)) stray.push_back(entries->path());
    }
    // unlink, not remove: a folder that happens to bear such a name is not ours to delete.
    for (const auto& path : stray) ::unlink(path.c_str());
}

}  // namespace orvane
