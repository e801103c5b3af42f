#include "web/scheme_answers.h"

#include <utility>

namespace orvane {

void sendNotFound(platform::SchemeTask& task, std::string url) {
    platform::SchemeResponse response{404, "HTTP/1.1", std::move(url), {}};
    response.headers.emplace_back("Content-Type", "text/plain");
    task.didReceiveResponse(response);
    task.didReceiveData("Not found");
    task.didFinish();
}

void sendFound(platform::SchemeTask& task, std::string url, std::string contentType, std::string body,
               std::vector<platform::HeaderField> extraHeaders) {
    platform::SchemeResponse response{200, "HTTP/1.1", std::move(url), {}};
    response.headers.reserve(3 + extraHeaders.size());
    response.headers.emplace_back("Content-Type", std::move(contentType));
    response.headers.emplace_back("Content-Length", std::to_string(body.size()));
    response.headers.emplace_back("Cache-Control", "no-cache");
    for (auto& header : extraHeaders) response.headers.push_back(std::move(header));
    task.didReceiveResponse(response);
    task.didReceiveData(std::move(body));
    task.didFinish();
}

}  // namespace orvane
