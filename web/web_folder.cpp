/*
 * Joins and normalizes the path as text; the empty last component leaves a trailing separator.
 */
#include "web/web_folder.h"

namespace orvane {

std::optional<std::filesystem::path> webFolderOf(platform::Platform& platform) {
    const auto resources = platform.resourcesFolder();
    if (!resources) return std::nullopt;
    return (*resources / "web" / "").lexically_normal();
}

}  // namespace orvane
