#include "store/shared_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/durable_file.h"
#include "store/fd_io.h"
#include "store/photo_files.h"
#include "store/file_descriptor.h"

namespace orvane {
namespace {

constexpr std::string_view kComputerPrefix = "c_";
constexpr std::size_t kComputerIdLength = 12;
constexpr std::size_t kFileNumberDigits = 8;
constexpr std::string_view kComputerFile = "computer.json";

bool isLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `prefix`, eight digits, `suffix`.
bool isNumberedName(std::string_view text, std::string_view prefix, std::string_view suffix) {
    if (text.size() != prefix.size() + kFileNumberDigits + suffix.size()) return false;
    if (text.substr(0, prefix.size()) != prefix || text.substr(text.size() - suffix.size()) != suffix) return false;
    const std::string_view digits = text.substr(prefix.size(), kFileNumberDigits);
    return std::all_of(digits.begin(), digits.end(), isDigit);
}

platform::Failure describe(std::string_view what, const std::filesystem::path& path, int error) {
    return {std::string(what) + " " + path.string() + ": " + std::strerror(error)};
}

// The folder's entries of one kind (folders or plain files), never following a link.
std::optional<std::vector<std::string>> entriesOf(int folderFd, mode_t kind) {
    const int copy = ::dup(folderFd);
    if (copy < 0) return std::nullopt;
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if ((info.st_mode & S_IFMT) == kind) names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

FileDescriptor openFolderAt(int parentFd, const char* name) {
    return FileDescriptor(::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

void listComputer(int folderFd, const std::string& computer, std::vector<SharedFile>& into) {
    const FileDescriptor own = openFolderAt(folderFd, computer.c_str());
    if (!own.valid()) return;
    const auto names = entriesOf(own.get(), S_IFREG);
    if (!names) return;
    for (const std::string& name : *names) {
        struct stat info {};
        if (!isSharedFileName(name) || ::fstatat(own.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const std::int64_t modified =
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
        into.push_back({computer, name, static_cast<std::uintmax_t>(info.st_size), modified});
    }
}

}  // namespace

bool isComputerId(std::string_view text) {
    return text.size() == kComputerPrefix.size() + kComputerIdLength && text.substr(0, 2) == kComputerPrefix &&
           std::all_of(text.begin() + 2, text.end(), isLowerAlnum);
}

bool isSharedFileName(std::string_view text) {
    return text == kComputerFile || isNumberedName(text, "changes-", ".jsonl") ||
           isNumberedName(text, "state-", ".json") || parsePhotoFileName(text).has_value();
}

std::optional<platform::Failure> writeOwnSharedFile(const std::filesystem::path& folder, std::string_view computer,
                                                    std::string_view name, std::string_view text) {
    return writeOwnSharedFile(folder, computer, name, std::span<const std::string_view>(&text, 1));
}

std::optional<platform::Failure> writeOwnSharedFile(const std::filesystem::path& folder, std::string_view computer,
                                                    std::string_view name, std::span<const std::string_view> parts) {
    if (!isComputerId(computer) || !isSharedFileName(name))
        return platform::Failure{"Not a file this computer keeps: " + std::string(name)};
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return describe("The shared folder cannot be reached:", folder, errno);
    if (!S_ISDIR(info.st_mode)) return describe("The shared folder cannot be reached:", folder, ENOTDIR);
    const std::filesystem::path own = folder / std::string(computer);
    // The folder's files are the farmer's, carried by their sync tool: made with the usual mode.
    if (auto failure = makeFolderDurably(own, 0777)) return describe("Cannot make", own, failure->cause.value());
    struct stat ownInfo {};
    if (::lstat(own.c_str(), &ownInfo) != 0 || !S_ISDIR(ownInfo.st_mode))
        return describe("Not a folder:", own, ENOTDIR);
    // The parts go one after the other into the one file: a large state is not joined in memory.
    return writeFileDurablyWith(own / std::string(name), 0666, [parts](int fd) {
        for (const std::string_view part : parts) {
            if (std::error_code error = writeAll(fd, part)) return error;
        }
        return std::error_code{};
    });
}

std::optional<platform::Failure> removeOwnSharedFile(const std::filesystem::path& folder, std::string_view computer,
                                                     std::string_view name) {
    if (!isComputerId(computer) || !isSharedFileName(name))
        return platform::Failure{"Not a file this computer keeps: " + std::string(name)};
    const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid()) return describe("The shared folder cannot be reached:", folder, errno);
    const FileDescriptor own = openFolderAt(folderFd.get(), std::string(computer).c_str());
    if (!own.valid()) {
        if (errno == ENOENT) return std::nullopt;
        return describe("Cannot open", folder / std::string(computer), errno);
    }
    // The name is removed itself: a link there is never followed.
    if (::unlinkat(own.get(), std::string(name).c_str(), 0) != 0 && errno != ENOENT)
        return describe("Cannot remove", folder / std::string(computer) / std::string(name), errno);
    return std::nullopt;
}

platform::Result<std::vector<SharedFile>> listOtherComputersFiles(const std::filesystem::path& folder,
                                                                  std::string_view ownComputer) {
    const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid()) return describe("The shared folder cannot be read:", folder, errno);
    const auto computers = entriesOf(folderFd.get(), S_IFDIR);
    if (!computers) return describe("The shared folder cannot be listed:", folder, errno);
    std::vector<SharedFile> files;
    for (const std::string& computer : *computers) {
        if (isComputerId(computer) && computer != ownComputer) listComputer(folderFd.get(), computer, files);
    }
    std::sort(files.begin(), files.end(), [](const SharedFile& a, const SharedFile& b) {
        return a.computer != b.computer ? a.computer < b.computer : a.name < b.name;
    });
    return files;
}

platform::Result<std::vector<SharedFile>> listOwnFiles(const std::filesystem::path& folder,
                                                       std::string_view ownComputer) {
    const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid()) return describe("The shared folder cannot be read:", folder, errno);
    std::vector<SharedFile> files;
    if (isComputerId(ownComputer)) listComputer(folderFd.get(), std::string(ownComputer), files);
    std::sort(files.begin(), files.end(), [](const SharedFile& a, const SharedFile& b) { return a.name < b.name; });
    return files;
}

std::string listingText(const std::vector<SharedFile>& files) {
    std::string text;
    for (const SharedFile& f : files) {
        text += f.computer + "/" + f.name + " " + std::to_string(f.size) + " " + std::to_string(f.modifiedMilliseconds) +
                "\n";
    }
    return text;
}

platform::Result<std::string> readSharedFile(const std::filesystem::path& folder, std::string_view computer,
                                             std::string_view name, std::uintmax_t limit) {
    if (!isComputerId(computer) || !isSharedFileName(name))
        return platform::Failure{"Not a file of the shared folder: " + std::string(name)};
    const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid()) return describe("The shared folder cannot be read:", folder, errno);
    const FileDescriptor own = openFolderAt(folderFd.get(), std::string(computer).c_str());
    const std::filesystem::path path = folder / std::string(computer) / std::string(name);
    if (!own.valid()) return describe("Cannot open", path.parent_path(), errno);
    // No link is followed, and no fifo or device can hold the read up.
    const FileDescriptor fd(::openat(own.get(), std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid()) return describe("Cannot open", path, errno);
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return describe("Not a file:", path, EINVAL);
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return describe("Too large:", path, EFBIG);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    if (std::error_code error = readAll(fd.get(), bytes)) return describe("Cannot read", path, error.value());
    // A file that grew while it was read is cut at the bound, and read again at the next look.
    if (bytes.size() > limit) return describe("Too large:", path, EFBIG);
    return bytes;
}

}  // namespace orvane
