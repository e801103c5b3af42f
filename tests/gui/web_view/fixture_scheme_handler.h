/*
 * Answers requests of a custom URL scheme from an in-memory map, so a page can load with no server
 * behind it. A test fills the map before loading. Then start() logs the URL, looks up its path and
 * drives the task through response, body and finish in that order, within the one call.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scheme_task.h"

namespace orvane::test_support {

inline constexpr const char* kTestScheme = "orvane-test";

struct FixturePage {
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<platform::HeaderField> extraHeaders;
    int status = 200;
    bool fails = false;  // the task fails as not found instead of answering
};

// Serves pages by path ("/index.html"); any other path gets a 404 "Not found".
class FixtureSchemeHandler final : public platform::SchemeHandler {
public:
    std::map<std::string, FixturePage> pages;
    std::vector<std::string> requested;

    void start(platform::SchemeTask& task) override {
        const auto url = task.requestURL();
        // A task without a URL fails before anything is logged or looked up.
        if (!url) return task.didFail(platform::SchemeFailure::BadUrl);
        requested.push_back(*url);
        auto found = pages.find(pathOf(*url));
        const FixturePage page = found != pages.end() ? found->second
                                                      : FixturePage{"text/plain", "Not found", {}, 404, false};
        if (page.fails) return task.didFail(platform::SchemeFailure::NotFound);
        platform::SchemeResponse response{page.status, "HTTP/1.1", *url,
                                          {{"Content-Type", page.contentType},
                                           {"Content-Length", std::to_string(page.body.size())}}};
        // Added after the two standard headers, not merged: a Content-Type given here would be
        // sent as a second one.
        response.headers.insert(response.headers.end(), page.extraHeaders.begin(), page.extraHeaders.end());
        task.didReceiveResponse(response);
        task.didReceiveData(page.body);
        task.didFinish();
    }

private:
    static std::string pathOf(const std::string& url) {
        const auto hostStart = url.find("://");
        const auto pathStart = hostStart == std::string::npos ? 0 : url.find('/', hostStart + 3);
        if (pathStart == std::string::npos) return "/";
        return url.substr(pathStart, url.find_first_of("?#", pathStart) - pathStart);
    }
};

}  // namespace orvane::test_support
