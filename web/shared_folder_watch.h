#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/folder_watch.h"
#include "platform/main_queue.h"

namespace orvane {

// Tells the page when another computer's files in the shared folder changed. Sync tools write by
// renaming a finished temporary file into place, which a file monitor may or may not report, and
// a USB stick is simply there again: so beside the system's monitor (when the platform has one)
// the folder is looked at every kLookInterval seconds. Either way the listing of the other
// computers' files (names, sizes, times) is compared with the last one, and only a difference is
// told, once per settled change: this computer's own writes, and a sync tool's temporary files,
// never count.
class SharedFolderWatch {
public:
    // The other computers' files as one text, or none when the folder cannot be read.
    using Listing = std::function<std::optional<std::string>()>;

    SharedFolderWatch(platform::MainQueue& mainQueue, platform::FolderWatcher* watcher, Listing listing,
                      std::function<void()> changed);
    ~SharedFolderWatch();
    SharedFolderWatch(const SharedFolderWatch&) = delete;
    SharedFolderWatch& operator=(const SharedFolderWatch&) = delete;

    // Starts watching `folder`, taking the listing as it stands now as known.
    void start(const std::filesystem::path& folder);
    // Compares the listing with the last one now, and tells a difference.
    void look();

    static constexpr double kLookInterval = 30.0;
    // A monitor reports each step of a sync tool's write: the look waits for them to settle.
    static constexpr double kSettleDelay = 1.0;

private:
    void lookLater(double seconds, bool periodic);

    platform::MainQueue& mainQueue_;
    platform::FolderWatcher* watcher_;
    Listing listing_;
    std::function<void()> changed_;
    std::unique_ptr<platform::FolderWatch> watch_;
    std::optional<std::string> last_;
    bool settling_ = false;
    // Delayed tasks hold this weakly: a task that comes after the watch has gone does nothing.
    std::shared_ptr<SharedFolderWatch*> self_ = std::make_shared<SharedFolderWatch*>(this);
};

}  // namespace orvane
