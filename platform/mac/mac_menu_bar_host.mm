#import "platform/mac/mac_menu_bar_host.h"

#include <string>
#include <utility>

#import "platform/mac/foundation_values.h"

using orvane::platform::MenuAction;

// The target of the application's own commands: each item carries its action as its tag.
@interface OrvaneMenuTarget : NSObject
- (void)setPerform:(std::function<void(MenuAction)>)perform;
- (void)performMenuAction:(NSMenuItem*)sender;
@end

@implementation OrvaneMenuTarget {
    std::function<void(MenuAction)> _perform;
}

- (void)setPerform:(std::function<void(MenuAction)>)perform {
    _perform = std::move(perform);
}

- (void)performMenuAction:(NSMenuItem*)sender {
    // The action may replace the menu bar, and this target with it: it runs on a copy.
    auto perform = _perform;
    if (perform) perform(static_cast<MenuAction>(sender.tag));
}

@end

namespace orvane::mac {

namespace {

// UTF-8 of one character of the Basic Multilingual Plane, where AppKit's function keys lie.
std::string utf8(unsigned character) {
    std::string text;
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
    return text;
}

// "F1" to "F35", AppKit's function keys.
std::optional<unsigned> functionKeyNumber(const std::string& key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
    unsigned number = 0;
    for (size_t index = 1; index < key.size(); ++index) {
        if (key[index] < '0' || key[index] > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(key[index] - '0');
    }
    if (number < 1 || number > 35) return std::nullopt;
    return number;
}

bool isOneCharacter(const std::string& key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return key.size() == length;
}

}  // namespace

MacMenuBarHost::MacMenuBarHost() : target_([[OrvaneMenuTarget alloc] init]) {}

MacMenuBarHost::~MacMenuBarHost() { [target_ setPerform:nullptr]; }

SEL MacMenuBarHost::standardAction(MenuAction action) {
    switch (action) {
    case MenuAction::HideApplication: return @selector(hide:);
    case MenuAction::HideOtherApplications: return @selector(hideOtherApplications:);
    case MenuAction::ShowAllApplications: return @selector(unhideAllApplications:);
    case MenuAction::Quit: return @selector(terminate:);
    case MenuAction::CloseWindow: return @selector(performClose:);
    // AppKit answers these two without declaring them: NSWindow runs its undo manager.
    case MenuAction::Undo: return NSSelectorFromString(@"undo:");
    case MenuAction::Redo: return NSSelectorFromString(@"redo:");
    case MenuAction::Cut: return @selector(cut:);
    case MenuAction::Copy: return @selector(copy:);
    case MenuAction::Paste: return @selector(paste:);
    case MenuAction::SelectAll: return @selector(selectAll:);
    case MenuAction::ToggleFullScreen: return @selector(toggleFullScreen:);
    case MenuAction::Minimise: return @selector(performMiniaturize:);
    case MenuAction::ToggleMaximise: return @selector(performZoom:);
    case MenuAction::About:
    case MenuAction::ShowDataFolder:
    case MenuAction::BackUp:
    case MenuAction::Print:
    case MenuAction::FindAnimal:
    case MenuAction::ActualSize:
    case MenuAction::ZoomIn:
    case MenuAction::ZoomOut:
    case MenuAction::Reload:
    case MenuAction::OpenWebsite:
    case MenuAction::ContactSupport: return nil;
    }
    return nil;
}

NSString* MacMenuBarHost::keyEquivalent(const std::string& key) {
    if (isOneCharacter(key)) return nsString(key);
    if (auto number = functionKeyNumber(key)) return nsString(utf8(NSF1FunctionKey + *number - 1));
    return @"";
}

NSEventModifierFlags MacMenuBarHost::modifierFlags(std::uint32_t modifierMask) {
    NSEventModifierFlags flags = 0;
    if (modifierMask & platform::kShiftKey) flags |= NSEventModifierFlagShift;
    if (modifierMask & platform::kControlKey) flags |= NSEventModifierFlagControl;
    if (modifierMask & platform::kAltKey) flags |= NSEventModifierFlagOption;
    if (modifierMask & platform::kPrimaryKey) flags |= NSEventModifierFlagCommand;
    return flags;
}

NSMenuItem* MacMenuBarHost::addItem(NSMenu* menu, const platform::MenuItem& item) {
    SEL standard = standardAction(item.action);
    NSMenuItem* entry = [menu addItemWithTitle:nsString(item.title)
                                        action:standard ? standard : @selector(performMenuAction:)
                                 keyEquivalent:keyEquivalent(item.keyEquivalent)];
    // A standard action has no target: AppKit sends it along the responder chain.
    if (!standard) {
        entry.target = target_;
        entry.tag = static_cast<NSInteger>(item.action);
    }
    // Command alone is a key equivalent's default mask.
    const NSEventModifierFlags flags = modifierFlags(item.modifierMask);
    if (!item.keyEquivalent.empty() && flags != NSEventModifierFlagCommand) entry.keyEquivalentModifierMask = flags;
    // Folded into the item before, which has the same key with other modifiers.
    entry.alternate = item.isAlternate;
    return entry;
}

void MacMenuBarHost::installMainMenu(const platform::MenuBar& bar, std::function<void(MenuAction action)> perform) {
    [target_ setPerform:std::move(perform)];
    // Otherwise AppKit adds its window-tab items to the View menu: the bar shows the model alone.
    NSWindow.allowsAutomaticWindowTabbing = NO;
    NSMenu* mainMenu = [[NSMenu alloc] initWithTitle:@""];
    for (size_t index = 0; index < bar.menus.size(); ++index) {
        const platform::Menu& model = bar.menus[index];
        // The top-level items have no title: the bar shows the menus' titles, and the application's
        // name over the application menu, whose own title is empty.
        NSMenuItem* top = [mainMenu addItemWithTitle:@"" action:nil keyEquivalent:@""];
        NSMenu* menu = [[NSMenu alloc] initWithTitle:nsString(model.title)];
        for (const auto& item : model.items) {
            if (item.isSeparator) {
                [menu addItem:[NSMenuItem separatorItem]];
            } else {
                addItem(menu, item);
            }
        }
        top.submenu = menu;
        if (bar.windowsMenu == index) NSApp.windowsMenu = menu;
        if (bar.helpMenu == index) NSApp.helpMenu = menu;
    }
    NSApp.mainMenu = mainMenu;
}

}  // namespace orvane::mac
