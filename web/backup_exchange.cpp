#include "web/backup_exchange.h"

#include <cstdint>

#include "store/backup_archive.h"
#include "store/farm_store.h"
#include "store/whole_file.h"
#include "web/bridge_message.h"
#include "web/proposed_file_name.h"
#include "web/utf8.h"

namespace orvane {

namespace {

nlohmann::json cancelled() { return {{"cancelled", true}}; }

// The panel is offered a name only: a proposed path would place the file elsewhere.
std::string proposedName(const nlohmann::json& message) {
    std::string name = proposedFileName(bridgeTextField(message, "filename", BackupExchange::kDefaultFilename));
    return name.empty() ? BackupExchange::kDefaultFilename : name;
}

std::filesystem::path absoluteOf(const std::filesystem::path& location) {
    std::error_code ignored;
    std::filesystem::path target = std::filesystem::absolute(location, ignored);
    return target.empty() ? location : target;
}

}  // namespace

BackupExchange::BackupExchange(platform::Panels& panels, FarmStore& store, platform::MainQueue& mainQueue)
    : panels_(panels), store_(store), mainQueue_(mainQueue) {}

void BackupExchange::backUp(const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
                            platform::ScriptMessageReply reply) {
    platform::SavePanelOptions options;
    options.nameFieldStringValue = proposedName(message);
    options.canCreateDirectories = true;
    options.extensionHidden = false;
    panels_.showSavePanel(options, parent.get(),
                          [this, reply = std::move(reply)](std::optional<std::filesystem::path> location) {
                              if (!location || location->empty()) return replyWithValue(reply, cancelled());
                              const std::filesystem::path target = absoluteOf(*location);
                              if (auto failure = store_.backUpTo(target))
                                  return replyWithValue(reply, bridgeFailure(std::move(*failure)));
                              replyWithValue(reply, {{"ok", true}, {"path", target.string()}});
                          });
}

void BackupExchange::openBackup(const std::shared_ptr<platform::Window>& parent, platform::ScriptMessageReply reply) {
    platform::OpenPanelOptions options;
    options.allowsMultipleSelection = false;
    panels_.showOpenPanel(options, parent.get(),
                          [this, reply = std::move(reply)](std::optional<std::vector<std::filesystem::path>> chosen) mutable {
                              if (!chosen || chosen->empty()) return replyWithValue(reply, cancelled());
                              read(chosen->front(), std::move(reply));
                          });
}

// The reading runs on the store's thread, so that a large archive never holds the window; the
// reply is moved there and back, and answered on the main thread.
void BackupExchange::read(const std::filesystem::path& path, platform::ScriptMessageReply reply) {
    // The store and the queue outlive the exchange; the exchange itself may be gone by then.
    store_.openBackupInOrder(path, [&store = store_, &mainQueue = mainQueue_, name = path.filename().string(),
                                    reply = std::move(reply)](BackupOpening opening) mutable {
        mainQueue.async([&store, name = std::move(name), reply = std::move(reply), opening = std::move(opening)]() mutable {
            if (opening.failure) return replyWithValue(reply, bridgeFailure(std::move(*opening.failure)));
            // The page gets text: bytes that are not UTF-8 could not cross the bridge as a string.
            if (!isValidUtf8(opening.document)) {
                store.discardStagedPhotos();
                return replyWithValue(reply, bridgeFailure("The file is not a Ploverly back-up (its text is not UTF-8)."));
            }
            replyWithValue(reply, {{"ok", true},
                                   {"name", name},
                                   {"content", std::move(opening.document)},
                                   {"photos", static_cast<std::int64_t>(opening.stagedPhotos)}});
        });
    });
}

}  // namespace orvane
