#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvane::gtk::testing {

// This process's own XDG folders under a temporary root, set before GLib reads them (at static
// initialisation): state (window frames), data and config (a default application of the test's
// own for folders and for "orvane-test:" URLs, which records every URI it is opened with).
struct TestEnvironment {
    static const TestEnvironment& get();

    std::filesystem::path root;
    std::filesystem::path stateHome;
    std::filesystem::path dataHome;
    std::filesystem::path openedLog;  // one opened URI per line

    std::vector<std::string> openedURIs() const;
};

// Runs the default main context until the condition holds or the timeout passes.
bool iterateUntil(const std::function<bool()>& condition, std::chrono::seconds timeout = std::chrono::seconds(20));

}  // namespace orvane::gtk::testing
