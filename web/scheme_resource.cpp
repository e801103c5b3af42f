#include "web/scheme_resource.h"

#include <utility>

namespace orvane {

namespace {

constexpr int kStatusOK = 200;

class CapturingTask final : public platform::SchemeTask {
public:
    explicit CapturingTask(std::string url) : url_(std::move(url)) {}

    std::optional<std::string> requestURL() const override { return url_; }
    void didReceiveResponse(const platform::SchemeResponse& response) override { status_ = response.statusCode; }
    void didReceiveData(std::string body) override { body_ = std::move(body); }
    void didFinish() override { finished_ = true; }
    void didFail(platform::SchemeFailure) override { failed_ = true; }

    std::optional<std::string> servedBody() && {
        if (failed_ || !finished_ || status_ != kStatusOK) return std::nullopt;
        return std::move(body_);
    }

private:
    std::string url_;
    int status_ = 0;
    std::string body_;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace

std::optional<std::string> fetchFromSchemeHandler(platform::SchemeHandler& handler, const std::string& url) {
    CapturingTask task(url);
    handler.start(task);
    return std::move(task).servedBody();
}

}  // namespace orvane
