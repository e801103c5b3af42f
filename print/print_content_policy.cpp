#include "print/print_content_policy.h"

#include <algorithm>
#include <cctype>

#include "platform/app_identity.h"

namespace orvane {

static_assert(std::string_view(kPrintViewContentPolicy).find(identity::kScheme) !=
                  std::string_view::npos,
              "the policy names the application's own scheme");

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDoctype = "<!doctype";

bool startsWithDoctype(std::string_view text) {
    if (text.size() < kDoctype.size()) return false;
    return std::equal(kDoctype.begin(), kDoctype.end(), text.begin(), [](char expected, char actual) {
        return expected == std::tolower(static_cast<unsigned char>(actual));
    });
}

// Where the declaration goes: after a doctype that opens the document (past a byte-order mark
// and white space), or at the start.
std::size_t insertionPoint(std::string_view html) {
    std::size_t at = html.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (at < html.size() && std::isspace(static_cast<unsigned char>(html[at]))) ++at;
    if (!startsWithDoctype(html.substr(at))) return 0;
    const std::size_t end = html.find('>', at);
    return end == std::string_view::npos ? 0 : end + 1;
}

}  // namespace

std::string withPrintViewContentPolicy(std::string_view html) {
    const std::size_t at = insertionPoint(html);
    std::string result;
    const std::string meta =
        std::string(R"(<meta http-equiv="Content-Security-Policy" content=")") + kPrintViewContentPolicy + R"(">)";
    result.reserve(html.size() + meta.size());
    result.append(html.substr(0, at)).append(meta).append(html.substr(at));
    return result;
}

}  // namespace orvane
