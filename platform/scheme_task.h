#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::platform {

// Why a handler fails a request instead of answering it. Each backend maps a failure to its
// engine's own error domain and code (GTK: a GIO error; a Mac backend: NSURLErrorBadURL and
// NSURLErrorFileDoesNotExist).
enum class SchemeFailure {
    BadUrl,    // the request carries no URL that can be served
    NotFound,  // nothing to serve for the URL, where the handler fails rather than answer 404
};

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
// or with didFail alone.
struct SchemeTask {
    // The request's URL as the engine gives it; none for a request without one.
    virtual std::optional<std::string> requestURL() const = 0;
    virtual void didReceiveResponse(const SchemeResponse& response) = 0;
    // The body is handed over whole, so that a backend can keep it without copying.
    virtual void didReceiveData(std::string body) = 0;
    virtual void didFinish() = 0;
    virtual void didFail(SchemeFailure failure) = 0;
    virtual ~SchemeTask() = default;
};

// Answers the requests of one scheme. `start` completes the task before it returns.
struct SchemeHandler {
    virtual void start(SchemeTask& task) = 0;
    virtual ~SchemeHandler() = default;
};

}  // namespace orvane::platform
