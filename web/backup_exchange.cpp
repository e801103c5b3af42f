#include "web/backup_exchange.h"

#include <cstdint>
#include <fstream>

#include "store/backup_archive.h"
#include "store/farm_store.h"
#include "store/whole_file.h"
#include "web/bridge_values.h"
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

std::string firstBytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char bytes[4] = {};
    in.read(bytes, sizeof bytes);
    return std::string(bytes, static_cast<std::size_t>(in.gcount()));
}

}  // namespace

BackupExchange::BackupExchange(platform::Panels& panels, FarmStore& store) : panels_(panels), store_(store) {}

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
                          [this, reply = std::move(reply)](std::optional<std::vector<std::filesystem::path>> chosen) {
                              if (!chosen || chosen->empty()) return replyWithValue(reply, cancelled());
                              replyWithValue(reply, read(chosen->front()));
                          });
}

nlohmann::json BackupExchange::read(const std::filesystem::path& path) {
    std::optional<std::string> document;
    if (looksLikeZip(firstBytesOf(path))) {
        BackupReading reading = readBackupArchive(
            path, [this](const PhotoFileName& part, std::string_view bytes) { return store_.writePhotoPart(part, bytes); });
        if (reading.failure) return bridgeFailure(std::move(*reading.failure));
        document = std::move(reading.document);
    } else {
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
        if (!sizeError && size > kLargestBackupDocument)
            return bridgeFailure("The file is too large to be a Ploverly back-up.");
        document = readWholeFile(path);
        if (!document) return bridgeFailure("The file \"" + path.string() + "\" could not be read.");
    }
    // The page gets text: bytes that are not UTF-8 could not cross the bridge as a string.
    if (!isValidUtf8(*document)) return bridgeFailure("The file is not a Ploverly back-up (its text is not UTF-8).");
    return {{"ok", true}, {"name", path.filename().string()}, {"content", std::move(*document)}};
}

}  // namespace orvane
