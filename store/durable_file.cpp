#include "store/durable_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/fd_io.h"
#include "store/file_copy.h"
#include "store/file_descriptor.h"

namespace orvane {
namespace {

constexpr std::size_t kNumberDigits = 10;

platform::Failure failure(const std::filesystem::path& target, std::error_code error) {
    return {"Could not save \"" + target.string() + "\": " + error.message(), error};
}

// The system's error as a failure: its reason is the system's own words.
std::optional<platform::Failure> asFailure(std::error_code error) {
    if (!error) return std::nullopt;
    return platform::Failure{error.message(), error};
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.parent_path().empty() ? "." : target.parent_path();
}

std::optional<long> tenDigits(std::string_view text) {
    if (text.size() != kNumberDigits || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc()) return std::nullopt;
    return value;
}

// The id of the process that wrote a temporary file of ours, or none when `name` is not one.
std::optional<pid_t> temporaryFileWriter(std::string_view name) {
    if (name.substr(0, kTemporaryFilePrefix.size()) != kTemporaryFilePrefix) return std::nullopt;
    name.remove_prefix(kTemporaryFilePrefix.size());
    if (name.size() != 2 * kNumberDigits + 1 || name[kNumberDigits] != '-') return std::nullopt;
    const auto pid = tenDigits(name.substr(0, kNumberDigits));
    if (!pid || !tenDigits(name.substr(kNumberDigits + 1))) return std::nullopt;
    if (*pid <= 0 || *pid > 0x7fffffff) return std::nullopt;  // 0 and below would name process groups
    return static_cast<pid_t>(*pid);
}

// Only a process that is certainly gone: one of another user's answers EPERM and counts as live.
bool processHasEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A temporary file that removes itself unless it was put in place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& folder) {
        static std::atomic<unsigned long> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folder / temporaryFileName(::getpid(), counter.fetch_add(1));
            fd_ = FileDescriptor(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (fd_.valid() || errno != EEXIST) break;
        }
        if (!fd_.valid()) error_ = lastError();
    }
    ~TemporaryFile() {
        // A name that was never created may be another writer's file.
        if (!error_ && !placed_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::error_code error() const { return error_; }
    int fd() const { return fd_.get(); }
    const std::filesystem::path& path() const { return path_; }

    // Flushes the contents to the disk and closes the file.
    std::error_code finish(mode_t mode) {
        if (::fchmod(fd_.get(), mode) != 0) return lastError();
#ifdef F_FULLFSYNC
        // Where the system has it (macOS), fsync leaves the data in the drive's cache and
        // F_FULLFSYNC asks the drive too.
        if (::fcntl(fd_.get(), F_FULLFSYNC) != 0 && ::fsync(fd_.get()) != 0) return lastError();
#else
        if (::fsync(fd_.get()) != 0) return lastError();
#endif
        if (::close(fd_.release()) != 0) return lastError();
        return {};
    }

    std::error_code placeAt(const std::filesystem::path& target, Placing placing) {
        std::error_code error = placing == Placing::Replace ? renameOver(target) : renameBeside(target);
        if (!error) placed_ = true;
        return error;
    }

private:
    std::error_code renameOver(const std::filesystem::path& target) const {
        return ::rename(path_.c_str(), target.c_str()) == 0 ? std::error_code{} : lastError();
    }

    // Never replaces: the kernel's no-replace rename, or a hard link where the file system has
    // no such rename (the temporary name is then removed, the link staying).
    std::error_code renameBeside(const std::filesystem::path& target) {
#ifdef __linux__
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return {};
        if (errno != EINVAL && errno != ENOSYS) return lastError();
#endif
        if (::link(path_.c_str(), target.c_str()) != 0) return lastError();
        ::unlink(path_.c_str());
        placed_ = true;
        return {};
    }

    std::filesystem::path path_;
    FileDescriptor fd_;
    std::error_code error_;
    bool placed_ = false;
};

std::error_code flushFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return lastError();
    return ::fsync(fd.get()) == 0 ? std::error_code{} : lastError();
}

// The permissions a replaced file had, or the new file's mode less the umask.
mode_t modeFor(const std::filesystem::path& target, mode_t newFileMode) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
    return newFileMode & ~processUmask() & 07777;
}

std::error_code writeDurably(const std::filesystem::path& target, mode_t mode, Placing placing,
                             const std::function<std::error_code(int)>& fill,
                             const std::function<void()>& afterPlacing = {}) {
    const std::filesystem::path folder = folderOf(target);
    TemporaryFile temporary(folder);
    if (temporary.error()) return temporary.error();
    if (auto error = fill(temporary.fd())) return error;
    if (auto error = temporary.finish(mode)) return error;
    if (auto error = temporary.placeAt(target, placing)) return error;
    if (afterPlacing) afterPlacing();
    return flushFolder(folder);
}

}  // namespace

mode_t processUmask() {
    static const mode_t mask = [] {
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return mask;
}

std::string temporaryFileName(long processId, unsigned long counter) {
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%010ld-%010lu", static_cast<int>(kTemporaryFilePrefix.size()),
                  kTemporaryFilePrefix.data(), processId, counter % 10000000000UL);
    return name;
}

std::optional<platform::Failure> writeFileDurably(const std::filesystem::path& target, std::string_view bytes,
                                                  mode_t newFileMode) {
    const mode_t mode = modeFor(target, newFileMode);
    const auto error = writeDurably(target, mode, Placing::Replace, [bytes](int fd) {
        return writeAll(fd, bytes);
    });
    if (error) return failure(target, error);
    return std::nullopt;
}

std::optional<platform::Failure> writeFileDurablyWith(const std::filesystem::path& target, mode_t newFileMode,
                                                      const std::function<std::error_code(int fd)>& fill) {
    if (const auto error = writeDurably(target, modeFor(target, newFileMode), Placing::Replace, fill))
        return failure(target, error);
    return std::nullopt;
}

std::optional<platform::Failure> writeNewFileDurably(const std::filesystem::path& target, std::string_view bytes,
                                                     mode_t newFileMode) {
    return asFailure(writeDurably(target, modeFor(target, newFileMode), Placing::NeverReplace, [bytes](int fd) {
        return writeAll(fd, bytes);
    }));
}

std::optional<platform::Failure> makeFolderDurably(const std::filesystem::path& folder, mode_t mode) {
    if (::mkdir(folder.c_str(), mode) != 0) {
        if (errno != EEXIST) return asFailure(lastError());
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0) return asFailure(lastError());
        return S_ISDIR(info.st_mode) ? std::nullopt : asFailure(std::make_error_code(std::errc::not_a_directory));
    }
    return asFailure(flushFolder(folderOf(folder)));
}

std::optional<platform::Failure> copyFileDurably(const std::filesystem::path& source,
                                                 const std::filesystem::path& target, Placing placing,
                                                 const std::function<void()>& afterPlacing) {
    FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from.valid()) return asFailure(lastError());
    struct stat info {};
    if (::fstat(from.get(), &info) != 0) return asFailure(lastError());
    if (!S_ISREG(info.st_mode)) return asFailure(std::make_error_code(std::errc::not_supported));
    return asFailure(writeDurably(
        target, info.st_mode & 07777, placing, [&from](int fd) { return copyContents(from.get(), fd); }, afterPlacing));
}

void removeStrayTemporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> stray;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        const std::optional<pid_t> writer = temporaryFileWriter(entries->path().filename().string());
        if (writer && processHasEnded(*writer)) stray.push_back(entries->path());
    }
    // unlink, not remove: a folder that happens to bear such a name is not ours to delete.
    for (const auto& path : stray) ::unlink(path.c_str());
}

std::optional<platform::Failure> moveFileDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return asFailure(lastError());
#else
    {
#endif
        if (::link(from.c_str(), to.c_str()) != 0) return asFailure(lastError());
        ::unlink(from.c_str());
    }
    if (std::error_code error = flushFolder(to.parent_path())) return asFailure(error);
    return asFailure(flushFolder(from.parent_path()));
}

}  // namespace orvane
