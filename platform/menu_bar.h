#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane::platform {

// Modifier keys of a key equivalent, as raw mask bits.
enum KeyModifier : std::uint32_t {
    kShiftKey = 0x20000,
    kControlKey = 0x40000,
    kOptionKey = 0x80000,
    kCommandKey = 0x100000,
};

// One entry of a menu: a command, or a separator between groups of commands.
struct MenuItem {
    bool isSeparator = false;
    std::string title;
    std::string action;         // what the item asks for when chosen
    std::string keyEquivalent;  // one character, or empty for none
    std::uint32_t modifierMask = kCommandKey;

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

// The whole menu bar as data; each platform renders it in its own way.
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
    virtual void installMainMenu(const MenuBar& bar, std::function<void(const std::string& action)> perform) = 0;
    virtual ~MenuBarHost() = default;
};

}  // namespace orvane::platform
