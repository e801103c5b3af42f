#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/web_view.h"

namespace orvane::testing {

// Every call of one reply callback, so that a test sees how often and with what it was called.
struct RecordedReplies {
    struct Reply {
        std::optional<nlohmann::json> value;
        std::optional<std::string> error;
    };
    std::vector<Reply> replies;

    platform::ScriptMessageReply callback() {
        return [this](std::optional<nlohmann::json> value, std::optional<std::string> error) {
            replies.push_back({std::move(value), std::move(error)});
        };
    }
};

inline std::optional<std::string> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace orvane::testing
