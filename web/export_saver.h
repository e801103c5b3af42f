#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/panels.h"
#include "platform/web_view.h"
#include "platform/window.h"

namespace orvane {

// Saves a file that the page exports through the bridge's "save" message: asks the user where,
// in a save panel, then writes the bytes there durably and answers the page with the outcome.
// Every request ends in exactly one value reply; none is an error reply.
class ExportSaver {
public:
    static constexpr const char* kDefaultFilename = "Ploverly export.csv";
    static constexpr const char* kDamagedData = "The file data was damaged.";

    // The panels must outlive the saver and every panel it opened.
    explicit ExportSaver(platform::Panels& panels);

    // Reads "filename", "content" and "base64" from the message. The panel is modal on `parent`,
    // or application-modal when there is none. The reply comes once the user has answered.
    void save(const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
              platform::ScriptMessageReply reply);

private:
    platform::Panels& panels_;
};

}  // namespace orvane
