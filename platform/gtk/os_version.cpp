#include "platform/gtk/os_version.h"

#include <sys/utsname.h>

#include <fstream>
#include <iterator>
#include <map>

namespace orvane::gtk {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// An os-release value is shell-quoted: '...' literally, "..." or bare with backslash escapes.
std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        return std::string(value.substr(1, value.size() - 2));
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    std::string result;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        result += value[i];
    }
    return result;
}

std::map<std::string, std::string, std::less<>> osReleaseFields(std::string_view text) {
    std::map<std::string, std::string, std::less<>> fields;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
        fields[std::string(trimmed(line.substr(0, equals)))] = unquoted(trimmed(line.substr(equals + 1)));
    }
    return fields;
}

std::string distributionName(std::string_view osRelease) {
    auto fields = osReleaseFields(osRelease);
    auto field = [&](std::string_view key) {
        auto found = fields.find(key);
        return found == fields.end() ? std::string() : found->second;
    };
    if (auto pretty = field("PRETTY_NAME"); !pretty.empty()) return pretty;
    std::string name = field("NAME");
    std::string version = field("VERSION");
    if (name.empty()) return version;
    return version.empty() ? name : name + " " + version;
}

std::string fileText(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

std::string operatingSystemVersion(std::string_view osRelease, std::string_view kernelRelease) {
    std::string kernel = "Linux";
    if (!kernelRelease.empty()) kernel += " " + std::string(kernelRelease);
    std::string distribution = distributionName(osRelease);
    return distribution.empty() ? kernel : distribution + ", " + kernel;
}

std::string runningOperatingSystemVersion() {
    std::string osRelease = fileText("/etc/os-release");
    if (osRelease.empty()) osRelease = fileText("/usr/lib/os-release");
    struct utsname system {};
    std::string kernelRelease = uname(&system) == 0 ? system.release : "";
    return operatingSystemVersion(osRelease, kernelRelease);
}

}  // namespace orvane::gtk
