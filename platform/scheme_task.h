#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::platform {

// The error code of a request that carries no URL (the platform's "bad URL").
inline constexpr int kBadURLErrorCode = -1000;

// One HTTP header field, name and value, in the order sent.
using HeaderField = std::pair<std::string, std::string>;

struct SchemeResponse {
    int statusCode = 0;
    std::string httpVersion;
    std::string url;  // the request's URL
    std::vector<HeaderField> headers;
};

// One request under a private URL scheme. A handler answers it either with
// didReceiveResponse, didReceiveData (once, the whole body) and didFinish, in that order,
// or with didFailWithError alone.
struct SchemeTask {
    // The request's URL as the engine gives it; none for a request without one.
    virtual std::optional<std::string> requestURL() const = 0;
    virtual void didReceiveResponse(const SchemeResponse& response) = 0;
    // The body is handed over whole, so that a backend can keep it without copying.
    virtual void didReceiveData(std::string body) = 0;
    virtual void didFinish() = 0;
    virtual void didFailWithError(int code) = 0;
    virtual ~SchemeTask() = default;
};

// Answers the requests of one scheme. `start` completes the task before it returns.
struct SchemeHandler {
    virtual void start(SchemeTask& task) = 0;
    virtual ~SchemeHandler() = default;
};

}  // namespace orvane::platform
