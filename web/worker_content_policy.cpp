#include "web/worker_content_policy.h"

#include <algorithm>
#include <cctype>

namespace orvane {
namespace {

constexpr std::string_view kHttpEquiv = "http-equiv=\"content-security-policy\"";
constexpr std::string_view kContent = "content=\"";

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<std::string> declaredContentPolicy(std::string_view indexHtml) {
    const std::string lower = lowerCase(indexHtml);
    const std::size_t equiv = lower.find(kHttpEquiv);
    if (equiv == std::string::npos) return std::nullopt;
    // Within the same element: its end comes before the content attribute otherwise.
    const std::size_t start = lower.rfind('<', equiv);
    const std::size_t end = lower.find('>', equiv);
    if (start == std::string::npos || end == std::string::npos) return std::nullopt;
    const std::size_t content = lower.find(kContent, start);
    if (content == std::string::npos || content > end) return std::nullopt;
    const std::size_t valueStart = content + kContent.size();
    const std::size_t valueEnd = indexHtml.find('"', valueStart);
    if (valueEnd == std::string_view::npos) return std::nullopt;
    std::string policy(indexHtml.substr(valueStart, valueEnd - valueStart));
    if (policy.empty() || policy.find('&') != std::string::npos) return std::nullopt;
    return policy;
}

}  // namespace orvane
