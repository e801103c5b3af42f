#pragma once

#include <string>
#include <vector>

#include "platform/scheme_task.h"

namespace orvane {

// The two answers of the private scheme: a file found (status 200 with its type, length and
// "Cache-Control: no-cache"), or the plain "Not found" (status 404, its type the one header).
// `extraHeaders` follow those three.
void sendFound(platform::SchemeTask& task, std::string url, std::string contentType, std::string body,
               std::vector<platform::HeaderField> extraHeaders = {});
void sendNotFound(platform::SchemeTask& task, std::string url);

}  // namespace orvane
