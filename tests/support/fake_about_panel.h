#pragma once

#include <vector>

#include "platform/about_panel.h"
#include "tests/support/call_log.h"

namespace orvane::test_support {

class FakeAboutPanel : public platform::AboutPanel {
public:
    explicit FakeAboutPanel(CallLog& log) : log_(log) {}

    void showAbout(const platform::AboutPanelOptions& options) override {
        shown.push_back(options);
        log_.add("aboutPanel.orderFront");
    }

    std::vector<platform::AboutPanelOptions> shown;  // every request, in order

private:
    CallLog& log_;
};

}  // namespace orvane::test_support
