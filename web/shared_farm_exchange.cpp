#include "web/shared_farm_exchange.h"

#include <filesystem>
#include <string>

#include "store/farm_store.h"
#include "store/shared_folder.h"
#include "web/bridge_message.h"

namespace orvane {

namespace {

// The folder as the settings keep it: absolute, without a "." or a separator at its end.
std::filesystem::path folderOf(const std::filesystem::path& chosen) {
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::absolute(chosen, ignored).lexically_normal();
    return folder.has_filename() || !folder.has_parent_path() || folder == folder.root_path() ? folder
                                                                                               : folder.parent_path();
}

}  // namespace

SharedFarmExchange::SharedFarmExchange(platform::Panels& panels, FarmStore& store, std::function<void()> shared)
    : panels_(panels), store_(store), shared_(std::move(shared)) {}

void SharedFarmExchange::share(const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
                               platform::ScriptMessageReply reply) {
    chooseFolder(Step::Share, message, parent, std::move(reply));
}

void SharedFarmExchange::join(const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
                              platform::ScriptMessageReply reply) {
    chooseFolder(Step::Join, message, parent, std::move(reply));
}

// The id is checked before any panel opens: a message without one asks the farmer nothing.
void SharedFarmExchange::chooseFolder(Step step, const nlohmann::json& message,
                                      const std::shared_ptr<platform::Window>& parent, platform::ScriptMessageReply reply) {
    const std::string computer = bridgeTextField(message, "computer", "");
    if (!isComputerId(computer)) return replyWithValue(reply, bridgeFailure(kNoComputer));
    platform::OpenPanelOptions options;
    options.canChooseDirectories = true;
    options.canChooseFiles = false;
    panels_.showOpenPanel(options, parent.get(), [this, step, computer, reply = std::move(reply)](
                                                     std::optional<std::vector<std::filesystem::path>> chosen) {
        if (!chosen || chosen->empty()) return replyWithValue(reply, {{"cancelled", true}});
        const SharedFarm sharing{folderOf(chosen->front()), computer};
        auto failure = step == Step::Share ? store_.shareFarm(sharing) : store_.joinFarm(sharing);
        if (failure) return replyWithValue(reply, bridgeFailure(std::move(*failure)));
        if (shared_) shared_();
        replyWithValue(reply, {{"ok", true}, {"folder", sharing.folder.string()}, {"computer", computer}});
    });
}

}  // namespace orvane
