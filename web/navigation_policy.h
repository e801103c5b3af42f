#pragma once

#include <optional>
#include <string>

#include "platform/web_view.h"

namespace orvane {

// What to do with a navigation of the main web view, in any of its frames.
struct NavigationDecision {
    platform::NavigationPolicy policy = platform::NavigationPolicy::Cancel;
    std::optional<std::string> openExternally;  // a URL to hand to the user's default application
    // An outside URL that no gesture of the person's asked for: opened nowhere.
    std::optional<std::string> refusedWithoutGesture;
};

// The view shows only the application's own pages and the in-page documents they make; web,
// mail and telephone links go to the desktop when the person's own click or key asked for them
// (script alone cannot send farm text out through the browser or the mail program); everything
// else stays where it is.
NavigationDecision decideNavigationAction(const platform::NavigationAction& action);

// Whatever the view cannot display becomes a download.
platform::ResponsePolicy decideNavigationResponse(const platform::NavigationResponse& response);

// A request for a new window never creates a view; web and mail URLs go to the desktop, from a
// gesture only. The decision's policy is always Cancel.
NavigationDecision decideNewWindow(const platform::NewWindowAction& action);

}  // namespace orvane
