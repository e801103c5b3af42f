#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane::platform {

// The desktops whose conventions the menu model follows: their wording, their items and keys.
enum class Desktop { Mac, Linux };

// Modifier keys of a key equivalent. Primary is the desktop's command key: Command on the Mac,
// Control on Linux.
enum KeyModifier : std::uint32_t {
    kShiftKey = 1U << 0,
    kAltKey = 1U << 1,
    kControlKey = 1U << 2,
    kPrimaryKey = 1U << 3,
};

// What a menu item asks for. The core carries out each one through the seam; a backend maps them
// to its toolkit's actions and renders the items as the model has them.
enum class MenuAction {
    About,
    ShowDataFolder,
    HideApplication,
    HideOtherApplications,  // the Mac's own: left to the platform
    ShowAllApplications,    // the Mac's own: left to the platform
    Quit,
    BackUp,
    Print,
    CloseWindow,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    FindAnimal,
    ActualSize,
    ZoomIn,
    ZoomOut,
    Reload,
    ToggleFullScreen,
    Minimise,
    ToggleMaximise,
    OpenWebsite,
    ContactSupport,
};

// One entry of a menu: a command, or a separator between groups of commands.
struct MenuItem {
    bool isSeparator = false;
    std::string title;
    MenuAction action = MenuAction::About;
    std::string keyEquivalent;  // one character, a key's name ("F11"), or empty for none
    std::uint32_t modifierMask = kPrimaryKey;
    // The Mac's own: the same command under the item before's key with other modifiers. AppKit
    // shows it in that item's place only while its modifiers are held; both keys choose it.
    bool isAlternate = false;

    static MenuItem separator() {
        MenuItem item;
        item.isSeparator = true;
        item.modifierMask = 0;
        return item;
    }
    bool operator==(const MenuItem&) const = default;
};

struct Menu {
    std::string title;  // empty for the application menu: the platform shows the application's name
    std::vector<MenuItem> items;
    bool operator==(const Menu&) const = default;
};

// The whole menu bar as data, built for one desktop; a backend renders exactly what it holds.
struct MenuBar {
    std::string applicationName;
    std::vector<Menu> menus;
    std::optional<std::size_t> windowsMenu;  // index into menus
    std::optional<std::size_t> helpMenu;
    bool operator==(const MenuBar&) const = default;
};

struct MenuBarHost {
    // Shows `bar` as the application's menu bar, replacing any earlier one. Choosing an item, by
    // the pointer or by its key equivalent, calls `perform` with the item's action on the main thread.
    virtual void installMainMenu(const MenuBar& bar, std::function<void(MenuAction action)> perform) = 0;
    virtual ~MenuBarHost() = default;
};

}  // namespace orvane::platform
