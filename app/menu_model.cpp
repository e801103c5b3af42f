#include "app/menu_model.h"

namespace orvane {

namespace {

using platform::kCommandKey;
using platform::kControlKey;
using platform::kOptionKey;
using platform::kShiftKey;
using platform::Menu;
using platform::MenuItem;

MenuItem item(const char* title, const char* action, const char* key = "", std::uint32_t modifiers = kCommandKey) {
    MenuItem entry;
    entry.title = title;
    entry.action = action;
    entry.keyEquivalent = key;
    entry.modifierMask = modifiers;
    return entry;
}

MenuItem separator() { return MenuItem::separator(); }

Menu applicationMenu() {
    return {"",
            {
                item("About Orvane Ploverly", "about"),
                separator(),
                item("Show Data Folder in Finder", "revealData"),
                separator(),
                item("Hide Orvane Ploverly", "hide:", "h"),
                item("Hide Others", "hideOtherApplications:", "h", kOptionKey | kCommandKey),
                item("Show All", "unhideAllApplications:"),
                separator(),
                item("Quit Orvane Ploverly", "terminate:", "q"),
            }};
}

Menu fileMenu() {
    return {"File",
            {
                item("Back Up\u2026", "backUp", "b"),
                separator(),
                item("Print\u2026", "printPage", "p"),
                separator(),
                item("Close Window", "performClose:", "w"),
            }};
}

Menu editMenu() {
    return {"Edit",
            {
                item("Undo", "undo:", "z"),
                item("Redo", "redo:", "z", kShiftKey | kCommandKey),
                separator(),
                item("Cut", "cut:", "x"),
                item("Copy", "copy:", "c"),
                item("Paste", "paste:", "v"),
                item("Select All", "selectAll:", "a"),
                separator(),
                item("Find an Animal\u2026", "findAnimal", "k"),
            }};
}

Menu viewMenu() {
    return {"View",
            {
                item("Actual Size", "zoomReset", "0"),
                item("Zoom In", "zoomIn", "+"),
                item("Zoom Out", "zoomOut", "-"),
                separator(),
                item("Reload", "reload", "r"),
                item("Enter Full Screen", "toggleFullScreen:", "f", kControlKey | kCommandKey),
            }};
}

Menu windowMenu() {
    return {"Window",
            {
                item("Minimize", "performMiniaturize:", "m"),
                item("Zoom", "performZoom:"),
            }};
}

Menu helpMenu() {
    return {"Help",
            {
                item("Kestovar Website", "openWebsite"),
                item("Contact Support\u2026", "support"),
            }};
}

}  // namespace

platform::MenuBar mainMenuBar() {
    platform::MenuBar bar;
    bar.applicationName = "Orvane Ploverly";
    bar.menus = {applicationMenu(), fileMenu(), editMenu(), viewMenu()};
    bar.menus.push_back(windowMenu());
    bar.windowsMenu = bar.menus.size() - 1;
    bar.menus.push_back(helpMenu());
    bar.helpMenu = bar.menus.size() - 1;
    return bar;
}

}  // namespace orvane
