#include "web/download_saver.h"

#include <system_error>
#include <utility>

#include "store/durable_file.h"
#include "web/percent_decoding.h"
#include "web/proposed_file_name.h"
#include "web/scheme_resource.h"
#include "web/url_path.h"

namespace orvane {

namespace {

// The scheme handler answers an empty path with its index page.
constexpr const char* kIndexName = "index.html";

// Whatever is there goes, so that the download takes the place the user agreed to replace.
// Failing, above all because nothing is there, is no reason to stop.
void clearLocation(const std::filesystem::path& location) {
    std::error_code ignored;
    std::filesystem::remove_all(location, ignored);
}

// The window may be gone by the time the write fails: the alert is the application's own.
void reportFailedSave(platform::Panels& panels, const std::string& name, const platform::Failure& failure) {
    platform::AlertOptions options{"\u201c" + name + "\u201d could not be saved.", failure.reason,
                                   {DownloadSaver::kOK}, std::nullopt};
    panels.showAlert(options, nullptr, [](const platform::AlertResult&) {});
}

}  // namespace

std::string proposedDownloadName(const platform::OwnSchemeDownload& download) {
    if (download.suggestedFilename && !download.suggestedFilename->empty()) return *download.suggestedFilename;
    const std::string path = decodePercentEscapes(urlPath(download.url));
    if (path.find_first_not_of('/') == std::string::npos) return kIndexName;
    return path.substr(path.rfind('/') + 1);
}

DownloadSaver::DownloadSaver(platform::Panels& panels, platform::SchemeHandler& ownScheme)
    : panels_(panels), ownScheme_(ownScheme) {}

void DownloadSaver::askForLocation(const std::string& proposedName, platform::Window* parent,
                                   platform::Completion<std::optional<std::filesystem::path>> chosen) {
    platform::SavePanelOptions options;
    options.nameFieldStringValue = proposedFileName(proposedName);
    options.canCreateDirectories = true;
    options.extensionHidden = std::nullopt;  // the panel's own default
    panels_.showSavePanel(options, parent, [chosen = std::move(chosen)](std::optional<std::filesystem::path> location) {
        if (!location || location->empty()) return chosen(std::nullopt);
        chosen(std::move(location));
    });
}

void DownloadSaver::decideDestination(const std::string& suggestedFilename,
                                      const std::shared_ptr<platform::Window>& parent,
                                      platform::Completion<std::optional<std::filesystem::path>> done) {
    askForLocation(suggestedFilename, parent.get(),
                   [done = std::move(done)](std::optional<std::filesystem::path> location) {
                       if (location) clearLocation(*location);
                       done(std::move(location));
                   });
}

void DownloadSaver::saveFromOwnScheme(const platform::OwnSchemeDownload& download,
                                      const std::shared_ptr<platform::Window>& parent) {
    std::optional<std::string> bytes = fetchFromSchemeHandler(ownScheme_, download.url);
    if (!bytes) return;
    askForLocation(proposedDownloadName(download), parent.get(),
                   [&panels = panels_, bytes = std::move(*bytes)](std::optional<std::filesystem::path> location) {
                       if (!location) return;
                       clearLocation(*location);
                       if (auto failure = writeFileDurably(*location, bytes)) {
                           reportFailedSave(panels, location->filename().string(), *failure);
                       }
                   });
}

}  // namespace orvane
