#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "store/whole_file.h"

namespace orvane::e2e {

// A temporary root with a home and XDG folders of its own, so that no run touches the user's
// data; removed with everything in it at the end.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    std::filesystem::path dataFolder() const;  // where the store keeps the farm document
    std::filesystem::path documentPath() const { return dataFolder() / "farm-data.json"; }
    const std::filesystem::path& root() const { return root_; }
    // This process's environment with HOME and every XDG_ variable pointing into the root, and
    // `extra` ("NAME=value") added in place of any variable of the same name.
    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const;

private:
    std::filesystem::path root_;
};

// A copy of the built app laid out as in the build tree in a temporary root, with a page of the
// test's own as its web application and a home of its own.
class AppInstall : public TemporaryHome {
public:
    AppInstall(const std::filesystem::path& builtApp, const std::filesystem::path& builtResources,
               const std::string& indexHtml);

    std::filesystem::path executable() const { return root() / "bin" / "orvane-ploverly"; }
};

// One running process of the app.
class AppProcess {
public:
    explicit AppProcess(const AppInstall& install);
    AppProcess(const std::filesystem::path& executable, const std::vector<std::string>& environment);
    ~AppProcess();

    pid_t pid() const { return pid_; }
    void signal(int number) const;
    // The exit status, or none when it has not exited within the timeout.
    std::optional<int> waitForExit(std::chrono::seconds timeout);

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::optional<int> exitStatus_;  // once reaped
};

// A session bus of its own, as another login or desktop session on the same machine has; ended
// with the object.
class OtherSessionBus {
public:
    // `config`: the bus's configuration file (scripts/session-bus.conf).
    explicit OtherSessionBus(const std::string& config);
    ~OtherSessionBus();
    OtherSessionBus(const OtherSessionBus&) = delete;
    OtherSessionBus& operator=(const OtherSessionBus&) = delete;

    bool started() const { return pid_ > 0; }
    std::string variable() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

// An X display of its own (Xvfb), as another computer's screen; ended with the object.
class OtherDisplay {
public:
    OtherDisplay();
    ~OtherDisplay();
    OtherDisplay(const OtherDisplay&) = delete;
    OtherDisplay& operator=(const OtherDisplay&) = delete;

    bool started() const { return !name_.empty(); }
    std::string variable() const { return "DISPLAY=" + name_; }

private:
    std::string name_;
    pid_t pid_ = -1;
};

// Polls `condition` until it holds or the timeout passes.
bool eventually(const std::function<bool()>& condition, std::chrono::seconds timeout);

// The visible X windows whose title is `title`, as xdotool finds them (their ids).
std::vector<std::string> windowsTitled(const std::string& title);
int countWindowsTitled(const std::string& title);

struct CommandResult {
    int status = -1;     // the exit status; -1 when it could not run or did not exit
    std::string output;  // standard output and standard error together
};
// Runs `command` with /bin/sh and waits for it.
CommandResult runCommand(const std::string& command);
// `text` as one word for /bin/sh.
std::string shellQuoted(const std::string& text);

}  // namespace orvane::e2e
