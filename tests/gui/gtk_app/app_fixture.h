#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/gtk/gtk_application_host.h"

namespace orvane::test_support {

// A delegate that records what the application asks and answers as the test says.
struct RecordingDelegate : platform::ApplicationDelegate {
    std::function<void()> launched = [] {};
    std::function<platform::TerminateReply()> terminateReply = [] { return platform::TerminateReply::Now; };
    bool terminateAfterLastWindowClosed = true;

    std::vector<std::string> events;

    void didLaunch() override {
        events.emplace_back("launched");
        launched();
    }
    bool reopen(bool hasVisibleWindows) override {
        events.emplace_back(hasVisibleWindows ? "reopen visible" : "reopen hidden");
        return true;
    }
    bool mayQuitWhenLastWindowCloses() override { return terminateAfterLastWindowClosed; }
    platform::TerminateReply mayQuit() override {
        events.emplace_back("should terminate");
        return terminateReply();
    }
};

// An application id of this process's own, so that tests running side by side on one session
// bus stay apart (the real id would make them one instance).
std::string uniqueApplicationId();

// Runs the host with the delegate; fails the test and quits if it has not ended within 60 s.
int runWithWatchdog(gtk::GtkApplicationHost& host, RecordingDelegate& delegate);

// Runs `body` inside a started application of its own, then quits it whatever the delegate says.
void insideApplication(const std::function<void(gtk::GtkApplicationHost&)>& body);

}  // namespace orvane::test_support
