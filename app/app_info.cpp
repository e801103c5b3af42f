#include "app/app_info.h"

namespace orvane::AppInfo {

namespace {

std::string textValue(platform::Platform& platform, const char* key, const char* fallback) {
    const nlohmann::json info = platform.infoDictionary();
    if (!info.is_object()) return fallback;
    const auto value = info.find(key);
    if (value == info.end() || !value->is_string()) return fallback;
    return value->get<std::string>();
}

}  // namespace

std::string version(platform::Platform& platform) {
    return textValue(platform, "CFBundleShortVersionString", "4.1");
}

std::string build(platform::Platform& platform) { return textValue(platform, "CFBundleVersion", "1"); }

}  // namespace orvane::AppInfo
