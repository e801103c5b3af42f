#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/main_queue.h"
#include "platform/panels.h"
#include "platform/web_view.h"
#include "platform/window.h"

namespace orvane {

class FarmStore;

// Back-ups as the shell makes and reads them, so that photos never pass through the page:
// "backup" writes the saved document and its photos into one zip where the user chooses;
// "openBackup" reads a zip back on the store's thread, whole and checked before anything is
// written, its photos staged until the page keeps or drops them ("keepBackupPhotos",
// "dropBackupPhotos"), or an older one-JSON back-up; it hands the page the document's text for its
// own restore flow. Every request ends in exactly one value reply: {"ok", "path"} or {"ok", "name",
// "content", "photos"}, {"cancelled": true}, or a failure.
class BackupExchange {
public:
    static constexpr const char* kDefaultFilename = "Ploverly backup.zip";

    // The panels, the store and the queue must outlive the exchange and every panel it opened.
    BackupExchange(platform::Panels& panels, FarmStore& store, platform::MainQueue& mainQueue);

    void backUp(const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
                platform::ScriptMessageReply reply);
    void openBackup(const std::shared_ptr<platform::Window>& parent, platform::ScriptMessageReply reply);

    // Reads the back-up file at `path`, once chosen, and replies on a later turn of the main queue.
    void read(const std::filesystem::path& path, platform::ScriptMessageReply reply);

private:
    platform::Panels& panels_;
    FarmStore& store_;
    platform::MainQueue& mainQueue_;
};

}  // namespace orvane
