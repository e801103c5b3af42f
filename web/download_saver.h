#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/panels.h"
#include "platform/scheme_task.h"
#include "platform/web_view.h"
#include "platform/window.h"

namespace orvane {

// Asks the user where each download of the main web view goes, one save panel per download,
// modal on the window when there is one and application-modal otherwise. Nothing is shared
// between two downloads, and nothing about a download is reported afterwards.
class DownloadSaver {
public:
    static constexpr const char* kOK = "OK";

    // Both must outlive the saver and every panel it opened. `ownScheme` serves the files of
    // the downloads that the engine hands over.
    DownloadSaver(platform::Panels& panels, platform::SchemeHandler& ownScheme);

    // A download the engine carries out: the chosen place is cleared, then handed to the engine
    // through `done`; none (cancel) cancels the download.
    void decideDestination(const std::string& suggestedFilename, const std::shared_ptr<platform::Window>& parent,
                           platform::Completion<std::optional<std::filesystem::path>> done);

    // A download under the application's own scheme, which the engine cannot fetch: the file is
    // read through the scheme handler and written to the chosen place here; a write that fails
    // is told in an alert. A URL that the handler answers with "Not found" downloads nothing and
    // shows no panel.
    void saveFromOwnScheme(const platform::OwnSchemeDownload& download,
                           const std::shared_ptr<platform::Window>& parent);

private:
    void askForLocation(const std::string& proposedName, platform::Window* parent,
                        platform::Completion<std::optional<std::filesystem::path>> chosen);

    platform::Panels& panels_;
    platform::SchemeHandler& ownScheme_;
};

// The name proposed for a download from the own scheme: the page's own name when it gave one,
// else the last component of the URL's path, percent-escapes decoded.
std::string proposedDownloadName(const platform::OwnSchemeDownload& download);

}  // namespace orvane
