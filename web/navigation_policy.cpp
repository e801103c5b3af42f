#include "web/navigation_policy.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/app_identity.h"
#include "platform/url_scheme.h"

namespace orvane {

namespace {

using platform::NavigationPolicy;

constexpr std::array<std::string_view, 4> kInViewSchemes{identity::kScheme, "about", "blob", "data"};
constexpr std::array<std::string_view, 4> kExternalNavigationSchemes{"http", "https", "mailto", "tel"};
// No "tel": a telephone link that asks for a new window does nothing.
constexpr std::array<std::string_view, 3> kExternalNewWindowSchemes{"http", "https", "mailto"};

template <size_t N>
bool contains(const std::array<std::string_view, N>& schemes, const std::string& scheme) {
    return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

}  // namespace

NavigationDecision decideNavigationAction(const platform::NavigationAction& action) {
    if (action.shouldPerformDownload) return {NavigationPolicy::Download, std::nullopt};
    if (!action.url) return {NavigationPolicy::Cancel, std::nullopt};
    const std::string scheme = lowerCaseScheme(*action.url);
    if (contains(kInViewSchemes, scheme)) return {NavigationPolicy::Allow, std::nullopt};
    if (contains(kExternalNavigationSchemes, scheme)) return {NavigationPolicy::Cancel, *action.url};
    return {NavigationPolicy::Cancel, std::nullopt};
}

platform::ResponsePolicy decideNavigationResponse(const platform::NavigationResponse& response) {
    return response.canShowMIMEType ? platform::ResponsePolicy::Allow : platform::ResponsePolicy::Download;
}

std::optional<std::string> externalURLForNewWindow(const platform::NewWindowAction& action) {
    if (!action.url || !contains(kExternalNewWindowSchemes, lowerCaseScheme(*action.url))) return std::nullopt;
    return action.url;
}

}  // namespace orvane
