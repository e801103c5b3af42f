/*
 * Checks that a support mailto link survives a round trip. The app's code builds the link from a
 * subject and a body, parse takes it apart with GLib, and the decoded scheme, address and query
 * pairs must equal what went in. The second case packs in reserved characters, accents and line
 * breaks.
 */
#include <string>
#include <utility>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "app/support_config.h"
#include "tests/support/fake_platform.h"

namespace orvane {
namespace {

struct ParsedMailto {
    std::string scheme;
    std::string address;
    std::vector<std::pair<std::string, std::string>> query;  // in order, decoded
};

// GLib returns null for a broken escape; the marker text then shows up in the failed comparison. A
// plus sign is left as it is and not turned into a space.
std::string unescaped(const std::string& text) {
    gchar* plain = g_uri_unescape_string(text.c_str(), nullptr);
    std::string result = plain ? plain : "<not decodable>";
    g_free(plain);
    return result;
}

// Reads the link back with GLib's URI parser, which knows nothing of ours.
std::optional<ParsedMailto> parse(const std::string& link) {
    GError* error = nullptr;
    // The query is kept encoded so that it can be split first and decoded afterwards. Decoding
    // earlier would turn the %26 of a subject into an & that looks like a separator.
    GUri* uri = g_uri_parse(link.c_str(), G_URI_FLAGS_ENCODED_QUERY, &error);
    if (!uri) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return std::nullopt;
    }
    ParsedMailto parsed;
    parsed.scheme = g_uri_get_scheme(uri);
    parsed.address = g_uri_get_path(uri);
    const std::string query = g_uri_get_query(uri) ? g_uri_get_query(uri) : "";
    g_uri_unref(uri);
    size_t start = 0;
    // For a=1&b=2, which has 7 characters, the items are 0 to 3 and 4 to 7; start then becomes 8
    // and the loop ends. The <= keeps an empty item after a trailing &, so a stray separator would
    // be noticed.
    while (start <= query.size()) {
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string item = query.substr(start, end - start);
        const size_t equals = item.find('=');
        // Without an equals sign the whole item becomes the key and the value stays empty.
        parsed.query.emplace_back(unescaped(item.substr(0, equals)),
                                  equals == std::string::npos ? "" : unescaped(item.substr(equals + 1)));
        start = end + 1;
    }
    return parsed;
}

TEST(MailtoLink, ComesBackExactlyThroughGLibsParser) {
    test_support::FakePlatform platform;
    platform.info = {{"CFBundleShortVersionString", "4.1"}, {"CFBundleVersion", "1"}};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Orvane Ploverly support", SupportConfig::body(platform)},
        {"a+b & c=d #e 100% /f?g", "caf\u00E9 \u00B7 herd\n\nline & more = + ; end"},
    };
    for (const auto& [subject, body] : cases) {
        const std::string link = SupportConfig::mailtoLink(subject, body);
        SCOPED_TRACE(link);
        EXPECT_EQ(link.substr(link.find('?')).find('+'), std::string::npos) << "a plus sign reads as a space to some mail programs";
        const auto parsed = parse(link);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->scheme, "mailto");
        EXPECT_EQ(parsed->address, SupportConfig::supportAddress());
        const std::vector<std::pair<std::string, std::string>> expected = {{"subject", subject}, {"body", body}};
        EXPECT_EQ(parsed->query, expected);
    }
}

}  // namespace
}  // namespace orvane
