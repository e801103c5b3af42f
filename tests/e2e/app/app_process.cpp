#include "tests/e2e/app/app_process.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvane::e2e {

namespace fs = std::filesystem;

namespace {

fs::path makeTemporaryRoot() {
    std::string pattern = (fs::temp_directory_path() / "orvane-e2e-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

AppInstall::AppInstall(const fs::path& builtApp, const fs::path& builtResources, const std::string& indexHtml)
    : root_(makeTemporaryRoot()) {
    fs::create_directories(root_ / "bin" / "resources" / "web");
    fs::copy_file(builtApp, executable());
    fs::copy_file(builtResources / "Info.json", root_ / "bin" / "resources" / "Info.json");
    writeFile(root_ / "bin" / "resources" / "web" / "index.html", indexHtml);
    for (const char* folder : {"home", "data", "state", "config", "cache", "runtime"}) fs::create_directories(root_ / folder);
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
}

AppInstall::~AppInstall() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path AppInstall::dataFolder() const { return root_ / "data" / "Orvane Ploverly"; }

std::vector<std::string> AppInstall::environment() const {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        if (variable.rfind("HOME=", 0) == 0 || variable.rfind("XDG_", 0) == 0) continue;
        variables.push_back(variable);
    }
    variables.push_back("HOME=" + (root_ / "home").string());
    variables.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
    variables.push_back("XDG_STATE_HOME=" + (root_ / "state").string());
    variables.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
    variables.push_back("XDG_CACHE_HOME=" + (root_ / "cache").string());
    variables.push_back("XDG_RUNTIME_DIR=" + (root_ / "runtime").string());
    return variables;
}

AppProcess::AppProcess(const AppInstall& install) {
    const auto variables = install.environment();
    std::vector<char*> envp;
    for (const auto& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    const std::string program = install.executable().string();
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
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

bool eventually(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

int countWindowsTitled(const std::string& title) {
    const std::string command = "xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    int lines = 0;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) ++lines;
    ::pclose(pipe);
    return lines;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace orvane::e2e
