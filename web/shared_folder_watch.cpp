#include "web/shared_folder_watch.h"

#include <utility>

namespace orvane {

SharedFolderWatch::SharedFolderWatch(platform::MainQueue& mainQueue, platform::FolderWatcher* watcher,
                                     Listing listing, std::function<void()> changed)
    : mainQueue_(mainQueue), watcher_(watcher), listing_(std::move(listing)), changed_(std::move(changed)) {}

SharedFolderWatch::~SharedFolderWatch() { *self_ = nullptr; }

void SharedFolderWatch::start(const std::filesystem::path& folder) {
    last_ = listing_();
    if (watcher_) {
        watch_ = watcher_->watch(folder, [this] {
            if (settling_) return;
            settling_ = true;
            lookLater(kSettleDelay, false);
        });
    }
    lookLater(kLookInterval, true);
}

void SharedFolderWatch::look() {
    std::optional<std::string> now = listing_();
    // A folder that cannot be read (a stick taken out) is no change to tell; its return is.
    if (!now || now == last_) return;
    last_ = std::move(now);
    if (changed_) changed_();
}

void SharedFolderWatch::lookLater(double seconds, bool periodic) {
    std::weak_ptr<SharedFolderWatch*> weak = self_;
    mainQueue_.after(seconds, [weak, periodic] {
        auto self = weak.lock();
        if (!self || !*self) return;
        SharedFolderWatch& watch = **self;
        if (!periodic) watch.settling_ = false;
        watch.look();
        if (periodic) watch.lookLater(kLookInterval, true);
    });
}

}  // namespace orvane
