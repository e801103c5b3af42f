#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/panels.h"
#include "platform/web_view.h"
#include "platform/window.h"

namespace orvane {

class FarmStore;

// Sharing this farm with another computer, and joining a farm that another shares, as the shell
// does its part: the farmer chooses the folder in the system's folder chooser (the page never
// names a path), and the store keeps where and under which id ("computer", made by the page) in
// the data folder. "shareFarm" refuses a folder that holds another farm already; "joinFarm" one
// that holds none, and keeps the farm here in a safety snapshot before anything else. The page
// writes and reads the folder's files itself, through the bridge's "shared…" actions. Every
// request ends in exactly one value reply: {"ok", "folder", "computer"}, {"cancelled": true}, or a
// failure.
class SharedFarmExchange {
public:
    // The panels and the store must outlive the exchange and every panel it opened. `shared` is
    // called once the farm is shared (or joined), for the folder's watch to start.
    SharedFarmExchange(platform::Panels& panels, FarmStore& store, std::function<void()> shared);

    void share(const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
               platform::ScriptMessageReply reply);
    void join(const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
              platform::ScriptMessageReply reply);

    static constexpr const char* kNoComputer = "This computer has no id to share the farm under.";

private:
    enum class Step { Share, Join };
    void chooseFolder(Step step, const nlohmann::json& message, const std::shared_ptr<platform::Window>& parent,
                      platform::ScriptMessageReply reply);

    platform::Panels& panels_;
    FarmStore& store_;
    std::function<void()> shared_;
};

}  // namespace orvane
