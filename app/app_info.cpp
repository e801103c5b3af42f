#include "app/app_info.h"

namespace orvane::AppInfo {

namespace {

// The information dictionary's keys are the Mac's names, kept on every platform: the dictionary
// is a stored file (resources/Info.json.in), and its version comes from the build.
constexpr const char* kVersionKey = "CFBundleShortVersionString";
constexpr const char* kBuildKey = "CFBundleVersion";
// What is shown when the dictionary cannot say: fixed values, not a copy of the build's version.
constexpr const char* kFallbackVersion = "4.1";
constexpr const char* kFallbackBuild = "1";

std::string textValue(platform::Platform& platform, const char* key, const char* fallback) {
    const nlohmann::json info = platform.infoDictionary();
    if (!info.is_object()) return fallback;
    const auto value = info.find(key);
    if (value == info.end() || !value->is_string()) return fallback;
    return value->get<std::string>();
}

}  // namespace

std::string version(platform::Platform& platform) {
    return textValue(platform, kVersionKey, kFallbackVersion);
}

std::string build(platform::Platform& platform) { return textValue(platform, kBuildKey, kFallbackBuild); }

}  // namespace orvane::AppInfo
