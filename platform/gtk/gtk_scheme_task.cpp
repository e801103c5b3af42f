/*
 * Collects the answer to one WebKit scheme request and hands it over in a single step. The
 * response head and the body are only stored as they arrive; finishing turns them into a WebKit
 * response, with the body as a memory stream. Success, failure and destruction share one flag, so
 * the first ending settles the request and later calls do nothing.
 */
#include "platform/gtk/gtk_scheme_task.h"

#include <strings.h>

#include <libsoup/soup.h>

namespace orvane::gtk {
namespace {

// The body moves to a heap string that the GBytes frees with its last reference. The stream takes
// its own reference, so dropping ours here leaves the text alive for as long as WebKit reads.
GInputStream* streamOwning(std::string body) {
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer text) { delete static_cast<std::string*>(text); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    return stream;
}

SoupMessageHeaders* soupHeadersFrom(const platform::SchemeResponse& response) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    return headers;
}

// Header names compare without regard to case, so "content-type" matches too. The first match
// wins, and the pointer is good only while the response lives.
const std::string* contentTypeOf(const platform::SchemeResponse& response) {
    for (const auto& [name, value] : response.headers)
        if (strcasecmp(name.c_str(), "Content-Type") == 0) return &value;
    return nullptr;
}

}  // namespace

GtkSchemeTask::GtkSchemeTask(WebKitURISchemeRequest* request) : request_(GObjectPtr<WebKitURISchemeRequest>::ref(request)) {}

GtkSchemeTask::~GtkSchemeTask() {
    if (!ended_)
        fail(g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, "The request was not answered"));
}

std::optional<std::string> GtkSchemeTask::requestURL() const {
    const char* uri = webkit_uri_scheme_request_get_uri(request_.get());
    if (!uri || !*uri) return std::nullopt;
    return std::string(uri);
}

void GtkSchemeTask::didReceiveResponse(const platform::SchemeResponse& response) {
    if (!ended_) response_ = response;
}

// The body must come whole: after "ab", a call with "cd" leaves "cd", not "abcd".
void GtkSchemeTask::didReceiveData(std::string body) {
    if (!ended_) body_ = std::move(body);
}

void GtkSchemeTask::didFinish() {
    if (ended_) return;
    if (!response_) {
        fail(g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, "The request ended without a response"));
        return;
    }
    ended_ = true;
    // The length is read before the move below empties the body.
    const auto length = static_cast<gint64>(body_.size());
    auto stream = GObjectPtr<GInputStream>::adopt(streamOwning(std::move(body_)));
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), length));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(response_->statusCode), nullptr);
    if (const std::string* contentType = contentTypeOf(*response_))
        webkit_uri_scheme_response_set_content_type(response.get(), contentType->c_str());
    // The response owns the headers from here on.
    webkit_uri_scheme_response_set_http_headers(response.get(), soupHeadersFrom(*response_));
    webkit_uri_scheme_request_finish_with_response(request_.get(), response.get());
}

GError* errorForFailure(platform::SchemeFailure failure) {
    switch (failure) {
    case platform::SchemeFailure::BadUrl:
        return g_error_new_literal(G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT, "Bad URL");
    case platform::SchemeFailure::NotFound:
        return g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
    }
    // Reached only by a value outside the named failures.
    return g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, "The request failed");
}

void GtkSchemeTask::didFail(platform::SchemeFailure failure) {
    if (!ended_) fail(errorForFailure(failure));
}

// Takes ownership of the error: WebKit does not take it over, so it is freed here.
void GtkSchemeTask::fail(GError* error) {
    ended_ = true;
    webkit_uri_scheme_request_finish_error(request_.get(), error);
    g_error_free(error);
}

}  // namespace orvane::gtk
