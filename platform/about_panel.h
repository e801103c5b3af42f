#pragma once

#include <string>

#include "platform/attributed_text.h"

namespace orvane::platform {

struct AboutPanelOptions {
    std::string applicationName;
    std::string applicationVersion;
    AttributedText credits;
};

// The application's About panel. The platform keeps one and brings it forward again when it is
// asked a second time, showing the options of the latest request; what the options do not give
// (the icon, for example) is the platform's default.
struct AboutPanel {
    virtual void showAbout(const AboutPanelOptions& options) = 0;
    virtual ~AboutPanel() = default;
};

}  // namespace orvane::platform
