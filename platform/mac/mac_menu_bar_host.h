#pragma once

#import <AppKit/AppKit.h>

#include <cstdint>
#include <functional>

#include "platform/menu_bar.h"

@class OrvaneMenuTarget;

namespace orvane::mac {

// The menu bar as an NSMenu, with the model's items, titles and keys as they are: the model is
// built for the Mac. The actions AppKit has as standard ones (hiding, quitting, the window's and
// the editing actions) travel along the responder chain as a Mac's menus' do, so that they act on
// whatever is focused, a panel's text field included; the application's own commands go to a
// target that calls `perform`.
class MacMenuBarHost final : public platform::MenuBarHost {
public:
    MacMenuBarHost();
    ~MacMenuBarHost() override;
    MacMenuBarHost(const MacMenuBarHost&) = delete;
    MacMenuBarHost& operator=(const MacMenuBarHost&) = delete;

    void installMainMenu(const platform::MenuBar& bar,
                         std::function<void(platform::MenuAction action)> perform) override;

    // AppKit's standard action of a menu action; nil for the application's own commands.
    static SEL standardAction(platform::MenuAction action);
    // A key equivalent in AppKit's terms: the character itself, or a function key's character for
    // a key's name ("F11"); the empty string for none or a name AppKit has no character for.
    static NSString* keyEquivalent(const std::string& key);
    static NSEventModifierFlags modifierFlags(std::uint32_t modifierMask);

private:
    NSMenuItem* addItem(NSMenu* menu, const platform::MenuItem& item);

    OrvaneMenuTarget* target_;  // menu items hold their targets weakly
};

}  // namespace orvane::mac
