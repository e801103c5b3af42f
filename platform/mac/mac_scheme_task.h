#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/scheme_task.h"

@protocol WKURLSchemeTask;

namespace orvane::mac {

// Adapts one WKURLSchemeTask to a scheme task, passing each step on as it comes: the response,
// the body (handed to WebKit without a copy) and the end. WebKit raises an exception for a step
// out of order or after it has stopped the task, so such a step is never passed on: a step out
// of order fails the request instead, a stopped task hears nothing more, and a task that goes
// away unanswered fails its request, so that no request stays pending.
class MacSchemeTask final : public platform::SchemeTask {
public:
    // `stopped` turns true when WebKit has told the handler to stop this task.
    MacSchemeTask(id<WKURLSchemeTask> task, std::shared_ptr<const bool> stopped);
    ~MacSchemeTask() override;
    MacSchemeTask(const MacSchemeTask&) = delete;
    MacSchemeTask& operator=(const MacSchemeTask&) = delete;

    std::optional<std::string> requestURL() const override;
    void didReceiveResponse(const platform::SchemeResponse& response) override;
    void didReceiveData(std::string body) override;
    void didFinish() override;
    void didFail(platform::SchemeFailure failure) override;

private:
    enum class Stage { AwaitingResponse, Responded, Ended };

    bool canSend() const { return stage_ != Stage::Ended && !*stopped_; }
    void fail(long code);

    id<WKURLSchemeTask> task_;
    std::shared_ptr<const bool> stopped_;
    Stage stage_ = Stage::AwaitingResponse;
};

}  // namespace orvane::mac
