#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "tests/support/call_log.h"

namespace orvane::test_support {

class FakeApplication : public platform::Application {
public:
    explicit FakeApplication(CallLog& log) : log_(log) {}

    int run(platform::ApplicationDelegate& delegate) override {
        delegate.didLaunch();
        return 0;
    }
    void terminate() override { log_.add("application.terminate"); }
    void exitWithStatus(int status) override {
        exitStatus = status;
        log_.add("application.exitWithStatus " + std::to_string(status));
    }
    void replyToApplicationShouldTerminate(bool shouldTerminate) override {
        terminationReplies.push_back(shouldTerminate);
        log_.add("application.replyToApplicationShouldTerminate");
    }
    void hide() override { log_.add("application.hide"); }
    void activateIgnoringOtherApps() override {
        ++activations;
        log_.add("application.activateIgnoringOtherApps");
    }

    std::vector<bool> terminationReplies;
    std::optional<int> exitStatus;
    int activations = 0;

private:
    CallLog& log_;
};

}  // namespace orvane::test_support
