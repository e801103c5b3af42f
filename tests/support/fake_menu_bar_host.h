#pragma once

#include <functional>
#include <optional>

#include "platform/menu_bar.h"
#include "tests/support/call_log.h"

namespace orvane::test_support {

// Keeps the installed menu bar; a test chooses an item by its action through choose().
class FakeMenuBarHost : public platform::MenuBarHost {
public:
    explicit FakeMenuBarHost(CallLog& log) : log_(log) {}

    void installMainMenu(const platform::MenuBar& bar,
                         std::function<void(platform::MenuAction action)> perform) override {
        installed = bar;
        perform_ = std::move(perform);
        ++installs;
        log_.add("menuBar.installMainMenu");
    }

    // Chooses an item of the installed bar, as the user would.
    void choose(platform::MenuAction action) {
        if (perform_) perform_(action);
    }

    std::optional<platform::MenuBar> installed;
    int installs = 0;

private:
    CallLog& log_;
    std::function<void(platform::MenuAction)> perform_;
};

}  // namespace orvane::test_support
