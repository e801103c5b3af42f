#pragma once

#include <optional>
#include <string>

#include <webkit/webkit.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/scheme_task.h"

namespace orvane::gtk {

// The GIO error a failed request reports to WebKit (and the page's fetch), owned by the caller.
[[nodiscard]] GError* errorForFailure(platform::SchemeFailure failure);

// Adapts one WebKitURISchemeRequest to a scheme task. The response and body are collected and
// handed to WebKit together at didFinish, the body as one memory stream. A task that goes away
// unanswered, or is answered out of order, fails its request, so that no request stays pending.
class GtkSchemeTask final : public platform::SchemeTask {
public:
    explicit GtkSchemeTask(WebKitURISchemeRequest* request);
    ~GtkSchemeTask() override;
    GtkSchemeTask(const GtkSchemeTask&) = delete;
    GtkSchemeTask& operator=(const GtkSchemeTask&) = delete;

    std::optional<std::string> requestURL() const override;
    void didReceiveResponse(const platform::SchemeResponse& response) override;
    void didReceiveData(std::string body) override;
    void didFinish() override;
    void didFail(platform::SchemeFailure failure) override;

private:
    void fail(GError* error);

    GObjectPtr<WebKitURISchemeRequest> request_;
    std::optional<platform::SchemeResponse> response_;
    std::string body_;
    bool ended_ = false;
};

}  // namespace orvane::gtk
