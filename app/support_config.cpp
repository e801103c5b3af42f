/*
 * Checks the support and website addresses while compiling, and builds the support e-mail link at
 * run time. Contacting support gathers the version and system text, encodes it into a link and
 * hands that to the platform to open. The returned views point at string literals, so they stay
 * valid for the whole run.
 */
#include "app/support_config.h"

#include <array>

#include "app/app_info.h"
#include "platform/app_identity.h"

#ifndef ORVANE_SUPPORT_ADDRESS
#error "ORVANE_SUPPORT_ADDRESS must name the support e-mail address"
#endif
#ifndef ORVANE_WEBSITE_ADDRESS
#error "ORVANE_WEBSITE_ADDRESS must name the maker's website"
#endif

namespace orvane::SupportConfig {

namespace {

constexpr std::string_view kSupportAddress = ORVANE_SUPPORT_ADDRESS;
constexpr std::string_view kWebsiteAddress = ORVANE_WEBSITE_ADDRESS;
constexpr std::string_view kWebsiteScheme = "https://";

// Cuts off as many characters as the scheme has without looking at them; the assertion that
// follows makes sure they really are the scheme.
constexpr std::string_view hostNameOf(std::string_view address) { return address.substr(kWebsiteScheme.size()); }

static_assert(kWebsiteAddress.starts_with(kWebsiteScheme), "the website address must be an https URL");
// Even a lone trailing slash is refused, so the host name can be shown just as it is cut.
static_assert(!hostNameOf(kWebsiteAddress).empty() &&
                  hostNameOf(kWebsiteAddress).find_first_of("/?#") == std::string_view::npos,
              "the website address must name a host and no path");
static_assert(kSupportAddress.find('@') != std::string_view::npos, "the support address must be an e-mail address");

// Fixed when the app is built, never derived at run time.
constexpr std::string_view kWebsiteHostName = hostNameOf(kWebsiteAddress);

// Written as explicit ranges because the result must not depend on the locale, as the C library's
// character tests do.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The path may keep "@" and the sub-delimiters; "/", "?", "#" and "%" must be encoded.
bool isPathCharacter(unsigned char c) {
    return isUnreserved(c) || std::string_view("!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

// Query values keep only the unreserved characters: "&", "=" and "+" would change their meaning.
std::string percentEncoded(std::string_view text, bool (*keep)(unsigned char)) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string encoded;
    // In the worst case each byte becomes three characters, so the string never has to grow in the
    // loop.
    encoded.reserve(text.size() * 3);
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, and the shift below
        // would give an index outside the table.
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            // The high half comes first: a space, 0x20, gives digits 2 and 0, so "%20".
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

}  // namespace

std::string_view supportAddress() { return kSupportAddress; }
std::string_view websiteAddress() { return kWebsiteAddress; }
std::string_view websiteHostName() { return kWebsiteHostName; }

std::string body(platform::Platform& platform) {
    std::string text = "\n\n----\n";
    text += identity::kApplicationName;
    text += ' ';
    text += AppInfo::version(platform);
    text += " (build ";
    text += AppInfo::build(platform);
    text += ")\n";
    text += platform.operatingSystemVersionString();
    return text;
}

std::string mailtoLink(std::string_view subject, std::string_view body) {
    // The separators are added after encoding, so only these literal ones can divide the link into
    // fields.
    return "mailto:" + percentEncoded(kSupportAddress, isPathCharacter) +
           "?subject=" + percentEncoded(subject, isUnreserved) + "&body=" + percentEncoded(body, isUnreserved);
}

void contact(platform::Platform& platform, std::string_view subject) {
    platform.workspace().openURL(mailtoLink(subject, body(platform)));
}

}  // namespace orvane::SupportConfig
