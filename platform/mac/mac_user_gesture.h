#pragma once

@class WKNavigationAction;

namespace orvane::mac {

// Whether the person's own hand started `action`. WebKit on the Mac does not say so in its public
// interface; a link activation (a click on a link, or a key that follows one) is the one kind of
// action a script cannot make by itself, so it alone counts.
bool isUserGesture(WKNavigationAction* action);

}  // namespace orvane::mac
