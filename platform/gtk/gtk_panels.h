#pragma once

#include <filesystem>

#include <gtk/gtk.h>

#include "platform/panels.h"

namespace orvane::gtk {

// Save and open panels on GtkFileChooserNative, alerts on GtkMessageDialog. With a parent window a
// panel is modal and transient for it; without one it is modal with no parent. Each completion
// runs exactly once: when the panel answers, or with "nothing chosen" when it goes away unanswered.
class GtkPanels final : public platform::Panels {
public:
    void showSavePanel(const platform::SavePanelOptions& options, platform::Window* parent,
                       std::function<void(std::optional<std::filesystem::path>)> done) override;
    void showOpenPanel(const platform::OpenPanelOptions& options, platform::Window* parent,
                       std::function<void(std::optional<std::vector<std::filesystem::path>>)> done) override;
    // The buttons get the response ids 0, 1, ... in order, the first is the default; an alert
    // without buttons gets one "OK" button. The text field lies below the texts.
    void showAlert(const platform::AlertOptions& options, platform::Window* parent,
                   std::function<void(platform::AlertResult)> done) override;

private:
    // Where the last save went: the next save panel starts there, the first in Documents.
    std::filesystem::path lastSaveFolder_;
};

}  // namespace orvane::gtk
