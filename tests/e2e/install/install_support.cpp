/*
 * Runs the build's install rules and turns files, folders and window properties into plain strings
 * and maps that tests can compare with ==. Failures come back as values rather than exceptions
 * where a reader could mistake them for content: an empty version, a marker entry in a listing. A
 * test takes folderContents() before and after a step and compares the two maps, and
 * writeUsedDataFolder() supplies data worth comparing.
 */
#include "tests/e2e/install/install_support.h"

#include <system_error>

#include <nlohmann/json.hpp>

namespace orvane::e2e {

namespace fs = std::filesystem;
using test_support::writeFile;

CommandResult installBuild(const fs::path& destdir, const std::string& prefix) {
    // DESTDIR is set for this one command and goes in front of the prefix: "/tmp/x" with
    // "/usr/local" installs below "/tmp/x/usr/local".
    return runCommand("DESTDIR=" + shellQuoted(destdir.string()) + " " + shellQuoted(ORVANE_CMAKE) + " --install " +
                      shellQuoted(ORVANE_BUILD_DIR) + " --prefix " + shellQuoted(prefix));
}

std::string builtVersion() {
    const auto text = readWholeFile(fs::path(ORVANE_BUILD_DIR) / "resources" / "Info.json");
    if (!text) return {};
    // With exceptions turned off, malformed text gives a discarded value, which is_object() below
    // rejects.
    const auto dictionary = nlohmann::json::parse(*text, nullptr, false);
    if (!dictionary.is_object() || !dictionary.contains("CFBundleShortVersionString")) return {};
    const auto& version = dictionary["CFBundleShortVersionString"];
    return version.is_string() ? version.get<std::string>() : std::string();
}

std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().lexically_relative(folder).generic_string();
        // Must come before the directory check, which follows links and would report a link to a
        // folder as a folder.
        if (entry->is_symlink()) {
            contents[name] = "link to " + fs::read_symlink(entry->path(), error).string();
        } else if (entry->is_directory()) {
            contents[name] = "folder";
        } else {
            contents[name] = "file " + readWholeFile(entry->path()).value_or("(unreadable)");
        }
    }
    // Keeps a missing or unreadable folder from looking like an empty one.
    if (error) contents["(listing failed)"] = error.message();
    return contents;
}

std::string windowProperty(const std::string& windowId, const std::string& property) {
    return runCommand("xprop -id " + shellQuoted(windowId) + " " + shellQuoted(property)).output;
}

void writeUsedDataFolder(const fs::path& folder) {
    const std::string document = R"({"schemaVersion":1,"farm":"Hafod Ŷr","animals":[{"tag":"UK 123456 00042","name":"Blodwen 🐑"}]})";
    writeFile(folder / "farm-data.json", document);
    writeFile(folder / "farm-data (previous).json", R"({"schemaVersion":1,"farm":"Hafod Ŷr","animals":[]})");
    writeFile(folder / "Safety Snapshots" / "2031-07-04 09-05-03 before import-restore.json", document);
}

std::string howItStands(AppProcess& app) {
    // A zero wait only polls: no status yet means the app is still running.
    const auto status = app.waitForExit(std::chrono::seconds(0));
    return status ? "exited with " + std::to_string(*status) : std::string("is running");
}

}  // namespace orvane::e2e
