#include "store/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>

#include "store/store_layout.h"

namespace orvane {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kLockFileName;
    // Not inherited by the programs the app starts (a file browser, the mail program), which
    // would otherwise keep the folder locked after the app has ended.
    fd_ = FileDescriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    int error = fd_.valid() ? 0 : errno;
    if (fd_.valid()) {
        while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
    }
    if (error == 0) {
        state_ = State::Held;
    } else if (error == EWOULDBLOCK) {
        state_ = State::Busy;
    } else {
        failure_ = "\"" + path.string() + "\": " + std::generic_category().message(error);
    }
    if (!held()) fd_ = FileDescriptor();
}

}  // namespace orvane
