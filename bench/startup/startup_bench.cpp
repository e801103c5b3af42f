// Start-up of the app against a minimal WebKitGTK program showing the same page through the
// same scheme: time from process start to the first finished navigation, and the UI process's
// resident memory at that moment. Each figure is the median of alternating runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <cstring>

#include "store/whole_file.h"
#include "web/bootstrap_script.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Sample {
    double seconds = 0;
    double residentKiB = 0;
};

fs::path here() { return fs::canonical("/proc/self/exe").parent_path(); }

// Starts `program` with a data folder of its own and waits for its first-load line.
std::optional<Sample> runOnce(const fs::path& program, const fs::path& dataHome, const std::string& argument = {}) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("XDG_DATA_HOME=", 0) != 0) variables.emplace_back(*entry);
    variables.push_back("XDG_DATA_HOME=" + dataHome.string());
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), argument.empty() ? nullptr : const_cast<char*>(argument.c_str()),
                    nullptr};

    // Each run in a process group of its own, so that its web processes end with it and never
    // compete with the next run.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    if (spawned != 0) return std::nullopt;

    FILE* output = ::fdopen(pipeEnds[0], "r");
    std::optional<Sample> sample;
    char line[256];
    while (std::fgets(line, sizeof line, output)) {
        long kib = 0;
        if (std::sscanf(line, "first-load rss-kib %ld", &kib) == 1) {
            sample = Sample{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                            static_cast<double>(kib)};
            break;
        }
    }
    std::fclose(output);
    ::waitpid(pid, nullptr, 0);
    ::kill(-pid, SIGKILL);
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void printRatio(const char* name, double value, const char* goal) {
    std::printf("ratio %s %.3f goal %s\n", name, value, goal);
}

// The shell's own part of starting with a large document, reading the file and building the
// script, against the floor of memory speed: reading the file and writing a buffer of the
// script's size once.
void reportShellsOwnPart(const fs::path& document) {
    std::vector<double> built, floor;
    for (int i = 0; i < 9; ++i) {
        auto start = std::chrono::steady_clock::now();
        const std::string script = orvane::bootstrapScriptFromFile(document);
        built.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        const auto bytes = orvane::readWholeFile(document);
        std::string copy(script.size(), '\0');
        std::memcpy(copy.data(), bytes->data(), std::min(bytes->size(), copy.size()));
        floor.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (copy.size() != script.size()) std::abort();
    }
    std::printf("reading the 20 MB document and building its script: %.1f ms; reading it and one copy: %.1f ms\n",
                median(built), median(floor));
    printRatio("bootstrap_build_20MB_vs_read_and_copy", median(built) / median(floor), "none");
}

}  // namespace

int main() {
    const fs::path dataRoot = fs::temp_directory_path() / ("orvane-startup-bench-" + std::to_string(::getpid()));
    const fs::path emptyHome = dataRoot / "empty";
    const fs::path largeHome = dataRoot / "large";
    fs::create_directories(emptyHome);
    fs::create_directories(largeHome / "Orvane Ploverly");
    {
        std::ofstream document(largeHome / "Orvane Ploverly" / "farm-data.json", std::ios::binary);
        const std::string chunk = "{\"tag\":\"UK 0713393 00045\",\"name\":\"Blodwen\",\"notes\":\"" + std::string(200, 'n') + "\"},";
        document << "[";
        for (size_t written = 0; written < 20u * 1024 * 1024; written += chunk.size()) document << chunk;
        document << "{}]";
    }

    // The bare program is given the very script the app builds from that document.
    const fs::path scriptFile = dataRoot / "bootstrap.js";
    const std::string document = *orvane::readWholeFile(largeHome / "Orvane Ploverly" / "farm-data.json");
    { std::ofstream(scriptFile, std::ios::binary) << orvane::bootstrapScript(document); }
    reportShellsOwnPart(largeHome / "Orvane Ploverly" / "farm-data.json");

    const int runs = 15;
    std::vector<double> floorTimes, floorMemory, appTimes, appMemory, largeTimes, bareLargeTimes;
    for (int run = 0; run < runs + 1; ++run) {
        const auto floor = runOnce(here() / "startup_minimal_webkit", emptyHome);
        const auto app = runOnce(here() / "startup_app_twin", emptyHome);
        const auto large = runOnce(here() / "startup_app_twin", largeHome);
        const auto bareLarge = runOnce(here() / "startup_minimal_webkit", emptyHome, scriptFile.string());
        if (!floor || !app || !large || !bareLarge) {
            std::fprintf(stderr, "a benchmarked process did not report its first load\n");
            return 1;
        }
        if (run == 0) continue;  // the first round warms the caches of all three
        floorTimes.push_back(floor->seconds);
        floorMemory.push_back(floor->residentKiB);
        appTimes.push_back(app->seconds);
        appMemory.push_back(app->residentKiB);
        largeTimes.push_back(large->seconds);
        bareLargeTimes.push_back(bareLarge->seconds);
    }
    std::printf("startup first load: minimal %.1f ms, app %.1f ms, app with 20 MB %.1f ms\n",
                median(floorTimes) * 1000, median(appTimes) * 1000, median(largeTimes) * 1000);
    std::printf("startup resident memory: minimal %.0f KiB, app %.0f KiB\n", median(floorMemory), median(appMemory));
    printRatio("startup_first_load_vs_minimal_webkit", median(appTimes) / median(floorTimes), "1.10");
    printRatio("startup_rss_vs_minimal_webkit", median(appMemory) / median(floorMemory), "1.10");
    printRatio("startup_first_load_20MB_vs_empty", median(largeTimes) / median(appTimes), "none");
    std::printf("startup with the 20 MB document: app %.1f ms, bare WebKitGTK injecting the same script %.1f ms\n",
                median(largeTimes) * 1000, median(bareLargeTimes) * 1000);
    printRatio("startup_20MB_vs_bare_webkit_same_script", median(largeTimes) / median(bareLargeTimes), "1.05");
    std::error_code ignored;
    fs::remove_all(dataRoot, ignored);
    return 0;
}
