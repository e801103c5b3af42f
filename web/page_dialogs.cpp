#include "web/page_dialogs.h"

#include <utility>

namespace orvane {

namespace {

bool endedWithFirstButton(const platform::AlertResult& result) { return result.button == size_t{0}; }

}  // namespace

PageDialogs::PageDialogs(platform::Panels& panels) : panels_(panels) {}

void PageDialogs::alert(const std::string& message, const std::shared_ptr<platform::Window>& parent,
                        std::function<void()> done) {
    platform::AlertOptions options{kTitle, message, {kOK}, std::nullopt};
    panels_.showAlert(options, parent.get(), [done = std::move(done)](const platform::AlertResult&) { done(); });
}

void PageDialogs::confirm(const std::string& message, const std::shared_ptr<platform::Window>& parent,
                          platform::Completion<bool> done) {
    platform::AlertOptions options{kTitle, message, {kOK, kCancel}, std::nullopt};
    panels_.showAlert(options, parent.get(), [done = std::move(done)](const platform::AlertResult& result) {
        done(endedWithFirstButton(result));
    });
}

void PageDialogs::prompt(const std::string& text, const std::optional<std::string>& defaultText,
                         platform::Completion<std::optional<std::string>> done) {
    platform::AlertOptions options{text, std::nullopt, {kOK, kCancel},
                                   platform::AlertTextField{kPromptFieldSize, defaultText.value_or("")}};
    // Always application-modal, never a sheet, even while the window is there.
    panels_.showAlert(options, nullptr, [done = std::move(done)](const platform::AlertResult& result) {
        if (!endedWithFirstButton(result)) return done(std::nullopt);
        done(result.fieldText);
    });
}

void PageDialogs::chooseFiles(bool allowsMultipleSelection, const std::shared_ptr<platform::Window>& parent,
                              platform::Completion<std::optional<std::vector<std::filesystem::path>>> done) {
    platform::OpenPanelOptions options;
    options.allowsMultipleSelection = allowsMultipleSelection;
    options.canChooseDirectories = false;
    options.canChooseFiles = true;
    panels_.showOpenPanel(options, parent.get(), std::move(done));
}

}  // namespace orvane
