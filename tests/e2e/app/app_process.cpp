#include "tests/e2e/app/app_process.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_files.h"

extern char** environ;

namespace orvane::e2e {

namespace fs = std::filesystem;
using test_support::writeFile;

namespace {

fs::path makeTemporaryRoot() {
    std::string pattern = (fs::temp_directory_path() / "orvane-e2e-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
}

}  // namespace

TemporaryHome::TemporaryHome() : root_(makeTemporaryRoot()) {
    for (const char* folder : {"home", "data", "state", "config", "cache", "runtime"}) fs::create_directories(root_ / folder);
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
}

TemporaryHome::~TemporaryHome() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path TemporaryHome::dataFolder() const { return root_ / "data" / "Orvane Ploverly"; }

std::vector<std::string> TemporaryHome::environment(const std::vector<std::string>& extra) const {
    std::vector<std::string> variables;
    const auto replacedByExtra = [&extra](const std::string& variable) {
        const std::string name = variable.substr(0, variable.find('=') + 1);
        return std::any_of(extra.begin(), extra.end(), [&name](const auto& added) { return added.rfind(name, 0) == 0; });
    };
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        if (variable.rfind("HOME=", 0) == 0 || variable.rfind("XDG_", 0) == 0 || replacedByExtra(variable)) continue;
        variables.push_back(variable);
    }
    variables.push_back("HOME=" + (root_ / "home").string());
    variables.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
    variables.push_back("XDG_STATE_HOME=" + (root_ / "state").string());
    variables.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
    variables.push_back("XDG_CACHE_HOME=" + (root_ / "cache").string());
    variables.push_back("XDG_RUNTIME_DIR=" + (root_ / "runtime").string());
    variables.insert(variables.end(), extra.begin(), extra.end());
    return variables;
}

AppInstall::AppInstall(const fs::path& builtApp, const fs::path& builtResources, const std::string& indexHtml) {
    fs::create_directories(root() / "bin" / "resources" / "web");
    fs::copy_file(builtApp, executable());
    fs::copy_file(builtResources / "Info.json", root() / "bin" / "resources" / "Info.json");
    writeFile(root() / "bin" / "resources" / "web" / "index.html", indexHtml);
}

OtherSessionBus::OtherSessionBus(const std::string& config) {
    const auto started = runCommand("dbus-daemon --config-file=" + shellQuoted(config) +
                                    " --fork --print-address=1 --print-pid=1");
    const auto lineEnd = started.output.find('\n');
    if (started.status != 0 || lineEnd == std::string::npos) return;
    address_ = started.output.substr(0, lineEnd);
    pid_ = std::stoi(started.output.substr(lineEnd + 1));
}

OtherSessionBus::~OtherSessionBus() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
}

// Xvfb picks a free display itself and tells its number once it is ready for clients.
OtherDisplay::OtherDisplay() {
    const auto started = runCommand(
        "f=$(mktemp) && { Xvfb -displayfd 3 -screen 0 1320x860x24 -nolisten tcp 3>\"$f\" >/dev/null 2>&1 & "
        "pid=$!; i=0; while [ ! -s \"$f\" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done; "
        "echo $pid; cat \"$f\"; rm -f \"$f\"; }");
    const auto lineEnd = started.output.find('\n');
    if (started.status != 0 || lineEnd == std::string::npos) return;
    pid_ = std::stoi(started.output.substr(0, lineEnd));
    std::string number = started.output.substr(lineEnd + 1);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (!number.empty()) name_ = ":" + number;
}

OtherDisplay::~OtherDisplay() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
}

AppProcess::AppProcess(const AppInstall& install) : AppProcess(install.executable(), install.environment()) {}

AppProcess::AppProcess(const fs::path& executable, const std::vector<std::string>& environment) {
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const auto& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    const std::string program = executable.string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) pid_ = -1;
}

AppProcess::~AppProcess() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void AppProcess::signal(int number) const {
    if (pid_ > 0) ::kill(pid_, number);
}

std::optional<int> AppProcess::waitForExit(std::chrono::seconds timeout) {
    if (pid_ <= 0) return std::nullopt;  // waitpid(-1) would reap any child
    // Looks at least once, so that a timeout of zero asks "has it exited by now?".
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (reaped_) return exitStatus_;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool eventually(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

std::vector<std::string> windowsTitled(const std::string& title) {
    const auto result = runCommand("xdotool search --onlyvisible --name " + shellQuoted("^" + title + "$") + " 2>/dev/null");
    std::vector<std::string> ids;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) ids.push_back(line);
    }
    return ids;
}

int countWindowsTitled(const std::string& title) { return static_cast<int>(windowsTitled(title).size()); }

CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(("exec 2>&1; " + command).c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, read);
    const int status = ::pclose(pipe);
    if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace orvane::e2e
