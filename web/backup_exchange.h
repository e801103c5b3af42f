#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/panels.h"
#include "platform/web_view.h"
#include "platform/window.h"

namespace orvane {

class FarmStore;

// Back-ups as the shell makes and reads them, so that photos never pass through the page:
// "backup" writes the saved document and its photos into one zip where the user chooses;
// "openBackup" reads a zip back (its photos go to the photo folder) or an older one-JSON back-up,
// and hands the page the document's text for its own restore flow. Every request ends in exactly
// one value reply: {"ok", "path"} or {"ok", "name", "content"}, {"cancelled": true}, or a failure.
class BackupExchange {
public:
    static constexpr const char* kDefaultFilename = "Ploverly backup.zip";

    // The panels and the store must outlive the exchange and every panel it opened.
    BackupExchange(platform::Panels& panels, FarmStore& store);

    void backUp(const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
                platform::ScriptMessageReply reply);
    void openBackup(const std::shared_ptr<platform::Window>& parent, platform::ScriptMessageReply reply);

    // The reply for the back-up file at `path`, once chosen.
    nlohmann::json read(const std::filesystem::path& path);

private:
    platform::Panels& panels_;
    FarmStore& store_;
};

}  // namespace orvane
