#pragma once

#include "platform/panels.h"

namespace orvane::mac {

// NSSavePanel, NSOpenPanel and NSAlert. With a parent window of this backend the panel is a
// sheet on it and answers when the sheet ends; without one it runs application-modally and
// answers before the call returns.
class MacPanels final : public platform::Panels {
public:
    void showSavePanel(const platform::SavePanelOptions& options, platform::Window* parent,
                       std::function<void(std::optional<std::filesystem::path>)> done) override;
    void showOpenPanel(const platform::OpenPanelOptions& options, platform::Window* parent,
                       std::function<void(std::optional<std::vector<std::filesystem::path>>)> done) override;
    // The buttons in order, the first the default; without any the alert shows its own "OK".
    // The text field is the alert's accessory view.
    void showAlert(const platform::AlertOptions& options, platform::Window* parent,
                   std::function<void(platform::AlertResult)> done) override;
};

}  // namespace orvane::mac
