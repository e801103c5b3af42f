#pragma once

#include "platform/about_panel.h"

namespace orvane::mac {

// AppKit's standard About panel, which the application keeps and brings forward again; the
// icon and the build number beside the version are its defaults.
class MacAboutPanel final : public platform::AboutPanel {
public:
    void showAbout(const platform::AboutPanelOptions& options) override;
};

}  // namespace orvane::mac
