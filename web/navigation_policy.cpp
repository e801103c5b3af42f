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

NavigationDecision decided(NavigationPolicy policy) {
    NavigationDecision decision;
    decision.policy = policy;
    return decision;
}

NavigationDecision outside(const std::string& url, bool userGesture) {
    NavigationDecision decision;
    (userGesture ? decision.openExternally : decision.refusedWithoutGesture) = url;
    return decision;
}

}  // namespace

NavigationDecision decideNavigationAction(const platform::NavigationAction& action) {
    if (action.shouldPerformDownload) return decided(NavigationPolicy::Download);
    if (!action.url) return decided(NavigationPolicy::Cancel);
    const std::string scheme = lowerCaseScheme(*action.url);
    if (contains(kInViewSchemes, scheme)) return decided(NavigationPolicy::Allow);
    if (contains(kExternalNavigationSchemes, scheme)) return outside(*action.url, action.userGesture);
    return decided(NavigationPolicy::Cancel);
}

platform::ResponsePolicy decideNavigationResponse(const platform::NavigationResponse& response) {
    return response.canShowMIMEType ? platform::ResponsePolicy::Allow : platform::ResponsePolicy::Download;
}

NavigationDecision decideNewWindow(const platform::NewWindowAction& action) {
    if (!action.url || !contains(kExternalNewWindowSchemes, lowerCaseScheme(*action.url))) return {};
    return outside(*action.url, action.userGesture);
}

}  // namespace orvane
