#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace orvane::platform {

struct Window;

struct SavePanelOptions {
    std::string nameFieldStringValue;
    bool canCreateDirectories = true;
    std::optional<bool> extensionHidden;  // none: the panel's default
};

struct OpenPanelOptions {
    bool allowsMultipleSelection = false;
    bool canChooseDirectories = false;
    bool canChooseFiles = true;
};

struct AlertTextField {
    Size size{300, 24};
    std::string initialText;
};

struct AlertOptions {
    std::string messageText;
    std::optional<std::string> informativeText;
    std::vector<std::string> buttons;  // the first is the default button
    std::optional<AlertTextField> textField;
};

struct AlertResult {
    std::optional<size_t> button;  // index of the button that ended the alert; none: closed otherwise
    std::string fieldText;         // the text field's text when there is one
};

// Native panels. With a parent window the panel is modal on it (a sheet); without one it is
// application-modal. Each completion is called exactly once, on the main thread.
struct Panels {
    virtual void showSavePanel(const SavePanelOptions& options, Window* parent,
                               std::function<void(std::optional<std::filesystem::path>)> done) = 0;
    virtual void showOpenPanel(const OpenPanelOptions& options, Window* parent,
                               std::function<void(std::optional<std::vector<std::filesystem::path>>)> done) = 0;
    virtual void showAlert(const AlertOptions& options, Window* parent, std::function<void(AlertResult)> done) = 0;
    virtual ~Panels() = default;
};

}  // namespace orvane::platform
