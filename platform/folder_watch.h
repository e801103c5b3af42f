#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace orvane::platform {

// A watch on a folder and on the folders directly in it: `changed` is called on the main thread
// after something in them was written, renamed or removed, as often as the system tells (the
// caller settles what a change means). Dropping the watch ends it.
struct FolderWatch {
    virtual ~FolderWatch() = default;
};

struct FolderWatcher {
    // None when the folder cannot be watched; a caller then relies on looking now and then.
    [[nodiscard]] virtual std::unique_ptr<FolderWatch> watch(const std::filesystem::path& folder,
                                                             std::function<void()> changed) = 0;
    virtual ~FolderWatcher() = default;
};

}  // namespace orvane::platform
