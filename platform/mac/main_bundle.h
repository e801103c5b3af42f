#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace orvane::mac {

// The application bundle's Contents/Resources; none when the process runs outside a bundle
// that has one.
std::optional<std::filesystem::path> mainBundleResourcesFolder();

// The main bundle's information dictionary (Info.plist) as JSON, read on every call: texts,
// numbers, booleans, arrays and dictionaries with text keys; other values (dates, data) become
// null. Null when the bundle has none.
nlohmann::json mainBundleInfoDictionary();

}  // namespace orvane::mac
