#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::test_support {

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

}  // namespace orvane::test_support
