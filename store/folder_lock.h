#pragma once

#include <filesystem>
#include <string>

#include "store/file_descriptor.h"

namespace orvane {

// An exclusive lock on a data folder for the life of the object, held through a hidden lock
// file in the folder. It holds across processes of every login and desktop session on the
// machine, where the application's own single-instance check holds only inside one session.
class FolderLock {
public:
    enum class State {
        Held,     // this process is the folder's one writer
        Busy,     // another process holds the folder
        Failed,   // the lock could not be taken; `failure()` says why
    };

    explicit FolderLock(const std::filesystem::path& folder);

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // The system's reason when the state is Failed.
    const std::string& failure() const { return failure_; }

private:
    FileDescriptor fd_;
    State state_ = State::Failed;
    std::string failure_;
};

}  // namespace orvane
