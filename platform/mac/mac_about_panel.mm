#import "platform/mac/mac_about_panel.h"

#import <AppKit/AppKit.h>

#import "platform/mac/attributed_string.h"
#import "platform/mac/foundation_values.h"

namespace orvane::mac {

void MacAboutPanel::showAbout(const platform::AboutPanelOptions& options) {
    [NSApp orderFrontStandardAboutPanelWithOptions:@{
        NSAboutPanelOptionApplicationName : nsString(options.applicationName),
        NSAboutPanelOptionApplicationVersion : nsString(options.applicationVersion),
        NSAboutPanelOptionCredits : nsAttributedString(options.credits),
    }];
}

}  // namespace orvane::mac
