#include "store/shared_farm_settings.h"

#include <nlohmann/json.hpp>

#include "store/shared_folder.h"

namespace orvane {

std::string sharedFarmText(const SharedFarm& sharing) {
    return nlohmann::json{{"folder", sharing.folder.string()}, {"computer", sharing.computer}}.dump(2) + "\n";
}

std::optional<SharedFarm> readSharedFarmText(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto folder = json.find("folder");
    const auto computer = json.find("computer");
    if (folder == json.end() || computer == json.end() || !folder->is_string() || !computer->is_string())
        return std::nullopt;
    SharedFarm sharing{folder->get<std::string>(), computer->get<std::string>()};
    if (!sharing.folder.is_absolute() || !isComputerId(sharing.computer)) return std::nullopt;
    return sharing;
}

}  // namespace orvane
