#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace orvane::e2e {

// A copy of the built app laid out as installed in a temporary root, with a page of the test's
// own as its web application and a home of its own, so that no run touches the user's data.
class AppInstall {
public:
    AppInstall(const std::filesystem::path& builtApp, const std::filesystem::path& builtResources,
               const std::string& indexHtml);
    ~AppInstall();

    std::filesystem::path dataFolder() const;  // where the store keeps the farm document
    std::filesystem::path documentPath() const { return dataFolder() / "farm-data.json"; }
    const std::filesystem::path& root() const { return root_; }
    std::vector<std::string> environment() const;
    std::filesystem::path executable() const { return root_ / "bin" / "orvane-ploverly"; }

private:
    std::filesystem::path root_;
};

// One running process of the app.
class AppProcess {
public:
    explicit AppProcess(const AppInstall& install);
    ~AppProcess();

    pid_t pid() const { return pid_; }
    void signal(int number) const;
    // The exit status, or none when it has not exited within the timeout.
    std::optional<int> waitForExit(std::chrono::seconds timeout);

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// Polls `condition` until it holds or the timeout passes.
bool eventually(const std::function<bool()>& condition, std::chrono::seconds timeout);

// The X windows whose title is `title`, as xdotool finds them.
int countWindowsTitled(const std::string& title);

std::optional<std::string> readFile(const std::filesystem::path& path);

}  // namespace orvane::e2e
