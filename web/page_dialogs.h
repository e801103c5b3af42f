#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_identity.h"
#include "platform/panels.h"
#include "platform/web_view.h"
#include "platform/window.h"

namespace orvane {

// The page's alert, confirm and prompt, and its file inputs, as native panels. Every panel is
// modal on `parent` when there is one and application-modal otherwise, except the prompt, which
// is always application-modal. Each request is answered exactly once, when its panel ends.
class PageDialogs {
public:
    static constexpr const char* kTitle = identity::kApplicationName;
    static constexpr const char* kOK = "OK";
    static constexpr const char* kCancel = "Cancel";
    static constexpr platform::Size kPromptFieldSize{300, 24};

    // The panels must outlive this object and every panel it opened.
    explicit PageDialogs(platform::Panels& panels);

    void alert(const std::string& message, const std::shared_ptr<platform::Window>& parent,
               std::function<void()> done);
    // True only when the person chose "OK".
    void confirm(const std::string& message, const std::shared_ptr<platform::Window>& parent,
                 platform::Completion<bool> done);
    // The field's text, possibly empty, when the person chose "OK"; none otherwise.
    void prompt(const std::string& text, const std::optional<std::string>& defaultText,
                platform::Completion<std::optional<std::string>> done);
    // Files only, never folders; several exactly when the page's input allows them.
    void chooseFiles(bool allowsMultipleSelection, const std::shared_ptr<platform::Window>& parent,
                     platform::Completion<std::optional<std::vector<std::filesystem::path>>> done);

private:
    platform::Panels& panels_;
};

}  // namespace orvane
