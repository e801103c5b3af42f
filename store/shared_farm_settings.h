#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

// Where this computer shares its farm and under which id: kept in the data folder as
// "shared-farm.json" only once the farm is shared, so that a farm not shared has no new file.
struct SharedFarm {
    std::filesystem::path folder;  // absolute; chosen by the farmer through the folder picker
    std::string computer;          // this computer's id in the folder (isComputerId)
    bool operator==(const SharedFarm&) const = default;
};

inline constexpr const char* kSharedFarmName = "shared-farm.json";
inline constexpr const char* kNotShared = "This farm is not shared with another computer.";

[[nodiscard]] std::string sharedFarmText(const SharedFarm& sharing);
// The settings a file holds, or none when it is not of that form (then the farm is not shared).
[[nodiscard]] std::optional<SharedFarm> readSharedFarmText(const std::string& text);

}  // namespace orvane
