#import "platform/mac/mac_user_gesture.h"

#import <WebKit/WebKit.h>

namespace orvane::mac {

bool isUserGesture(WKNavigationAction* action) {
    return action != nil && action.navigationType == WKNavigationTypeLinkActivated;
}

}  // namespace orvane::mac
