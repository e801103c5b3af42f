#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace orvane::gtk {

// The information dictionary, "Info.json" in the resources folder, read from disk on every
// call: a JSON object, or null when the folder or the file is missing or the file is not one.
nlohmann::json readInfoDictionary(const std::optional<std::filesystem::path>& resourcesFolder);

}  // namespace orvane::gtk
