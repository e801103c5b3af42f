#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scheme_task.h"

namespace orvane::test_support {

// A scheme task with a fixed request URL that records everything the handler sends it,
// including the order of the calls.
struct RecordingSchemeTask : platform::SchemeTask {
    explicit RecordingSchemeTask(std::optional<std::string> url) : url(std::move(url)) {}

    std::optional<std::string> requestURL() const override { return url; }
    void didReceiveResponse(const platform::SchemeResponse& sent) override {
        calls.emplace_back("response");
        response = sent;
    }
    void didReceiveData(std::string sent) override {
        calls.emplace_back("data");
        body = std::move(sent);
    }
    void didFinish() override { calls.emplace_back("finish"); }
    void didFail(platform::SchemeFailure sent) override {
        calls.emplace_back("fail");
        failure = sent;
    }

    // The value of a header field, if the response holds it.
    std::optional<std::string> header(const std::string& name) const {
        for (const auto& [fieldName, value] : response.headers) {
            if (fieldName == name) return value;
        }
        return std::nullopt;
    }

    std::optional<std::string> url;
    std::vector<std::string> calls;
    platform::SchemeResponse response;
    std::string body;
    std::optional<platform::SchemeFailure> failure;
};

}  // namespace orvane::test_support
