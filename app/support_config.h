#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace orvane::SupportConfig {

// Build settings: the support e-mail address, and the maker's website (https, no path).
std::string_view supportAddress();
std::string_view websiteAddress();
// The website address without its scheme: the text shown for the website.
std::string_view websiteHostName();

// The support e-mail's body: two empty lines, then a footer naming the app, its version and
// build, and the running system.
std::string body(platform::Platform& platform);
// A mailto link (RFC 6068) to the support address with the subject and the body, percent-encoded
// from UTF-8.
std::string mailtoLink(std::string_view subject, std::string_view body);
// Opens a new support e-mail in the user's mail program. Nothing is reported back.
void contact(platform::Platform& platform, std::string_view subject);

}  // namespace orvane::SupportConfig
