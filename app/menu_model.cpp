#include "app/menu_model.h"

#include <utility>
#include <vector>

#include "platform/app_identity.h"

namespace orvane {

namespace {

using platform::Desktop;
using platform::kControlKey;
using platform::kPrimaryKey;
using platform::kShiftKey;
using platform::Menu;
using platform::MenuAction;
using platform::MenuItem;

MenuItem item(const char* title, MenuAction action, const char* key = "", std::uint32_t modifiers = kPrimaryKey) {
    MenuItem entry;
    entry.title = title;
    entry.action = action;
    entry.keyEquivalent = key;
    entry.modifierMask = modifiers;
    return entry;
}

MenuItem separator() { return MenuItem::separator(); }

// Linux desktops do not hide applications one from another: hiding minimises the window.
std::vector<MenuItem> hidingItems(Desktop desktop) {
    if (desktop == Desktop::Linux) return {item("Hide Orvane Ploverly", MenuAction::HideApplication, "h")};
    return {
        item("Hide Orvane Ploverly", MenuAction::HideApplication, "h"),
        item("Hide Others", MenuAction::HideOtherApplications, "h", platform::kAltKey | kPrimaryKey),
        item("Show All", MenuAction::ShowAllApplications),
    };
}

Menu applicationMenu(Desktop desktop) {
    const char* showFolder =
        desktop == Desktop::Mac ? "Show Data Folder in Finder" : "Show Data Folder in File Manager";
    Menu menu{"", {item("About Orvane Ploverly", MenuAction::About), separator(),
                   item(showFolder, MenuAction::ShowDataFolder), separator()}};
    for (auto& entry : hidingItems(desktop)) menu.items.push_back(std::move(entry));
    menu.items.push_back(separator());
    menu.items.push_back(item("Quit Orvane Ploverly", MenuAction::Quit, "q"));
    return menu;
}

Menu fileMenu() {
    return {"File",
            {
                item("Back Up\u2026", MenuAction::BackUp, "b"),
                separator(),
                item("Print\u2026", MenuAction::Print, "p"),
                separator(),
                item("Close Window", MenuAction::CloseWindow, "w"),
            }};
}

Menu editMenu() {
    return {"Edit",
            {
                item("Undo", MenuAction::Undo, "z"),
                item("Redo", MenuAction::Redo, "z", kShiftKey | kPrimaryKey),
                separator(),
                item("Cut", MenuAction::Cut, "x"),
                item("Copy", MenuAction::Copy, "c"),
                item("Paste", MenuAction::Paste, "v"),
                item("Select All", MenuAction::SelectAll, "a"),
                separator(),
                item("Find an Animal\u2026", MenuAction::FindAnimal, "k"),
            }};
}

// Full screen is Control+Command+F on the Mac and F11 on the Linux desktops.
MenuItem fullScreenItem(Desktop desktop) {
    if (desktop == Desktop::Linux) return item("Enter Full Screen", MenuAction::ToggleFullScreen, "F11", 0);
    return item("Enter Full Screen", MenuAction::ToggleFullScreen, "f", kControlKey | kPrimaryKey);
}

// A Mac key equivalent is the character one key press makes, and "+" takes Shift on most
// layouts: the Mac's Zoom In is Command and the "=" key, with Shift as its alternate.
std::vector<MenuItem> zoomInItems(Desktop desktop) {
    if (desktop == Desktop::Linux) return {item("Zoom In", MenuAction::ZoomIn, "+")};
    MenuItem shifted = item("Zoom In", MenuAction::ZoomIn, "=", kShiftKey | kPrimaryKey);
    shifted.isAlternate = true;
    return {item("Zoom In", MenuAction::ZoomIn, "="), shifted};
}

Menu viewMenu(Desktop desktop) {
    std::vector<MenuItem> items{item("Actual Size", MenuAction::ActualSize, "0")};
    const std::vector<MenuItem> zoomIn = zoomInItems(desktop);
    items.insert(items.end(), zoomIn.begin(), zoomIn.end());
    items.insert(items.end(), {item("Zoom Out", MenuAction::ZoomOut, "-"), separator(),
                               item("Reload", MenuAction::Reload, "r"), fullScreenItem(desktop)});
    return {"View", items};
}

Menu windowMenu() {
    return {"Window",
            {
                item("Minimize", MenuAction::Minimise, "m"),
                item("Zoom", MenuAction::ToggleMaximise),
            }};
}

Menu helpMenu() {
    return {"Help",
            {
                item("Kestovar Website", MenuAction::OpenWebsite),
                item("Contact Support\u2026", MenuAction::ContactSupport),
            }};
}

}  // namespace

platform::MenuBar mainMenuBar(Desktop desktop) {
    platform::MenuBar bar;
    bar.applicationName = identity::kApplicationName;
    bar.menus = {applicationMenu(desktop), fileMenu(), editMenu(), viewMenu(desktop)};
    bar.menus.push_back(windowMenu());
    bar.windowsMenu = bar.menus.size() - 1;
    bar.menus.push_back(helpMenu());
    bar.helpMenu = bar.menus.size() - 1;
    return bar;
}

}  // namespace orvane
