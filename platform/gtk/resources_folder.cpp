#include "platform/gtk/resources_folder.h"

#include <system_error>

namespace orvane::gtk {

namespace {

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::optional<std::filesystem::path> resourcesFolderFor(const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    if (auto beside = folder / "resources"; isFolder(beside)) return beside;
    if (auto installed = (folder / ".." / "share" / "orvane-ploverly").lexically_normal(); isFolder(installed)) {
        return installed;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> runningExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::nullopt;
    return path;
}

}  // namespace orvane::gtk
