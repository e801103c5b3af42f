#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/web_view.h"
#include "store/whole_file.h"
#include "tests/support/test_files.h"

namespace orvane::test_support {

// Every call of one reply callback, so that a test sees how often and with what it was called.
struct RecordedReplies {
    struct Reply {
        std::optional<nlohmann::json> value;
        std::optional<std::string> error;
    };
    std::vector<Reply> replies;

    platform::ScriptMessageReply callback() {
        return [this](platform::ScriptMessageAnswer answer) {
            if (auto* failure = std::get_if<platform::Failure>(&answer)) {
                replies.push_back({std::nullopt, std::move(failure->reason)});
            } else {
                replies.push_back({std::move(std::get<nlohmann::json>(answer)), std::nullopt});
            }
        };
    }
};

}  // namespace orvane::test_support
