#include "app/menu_model.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using platform::Desktop;
using platform::MenuAction;
using platform::MenuItem;

constexpr std::uint32_t kPrimary = platform::kPrimaryKey;
constexpr std::uint32_t kAltPrimary = platform::kAltKey | platform::kPrimaryKey;
constexpr std::uint32_t kShiftPrimary = platform::kShiftKey | platform::kPrimaryKey;
constexpr std::uint32_t kControlPrimary = platform::kControlKey | platform::kPrimaryKey;

MenuItem row(const std::string& title, MenuAction action, const std::string& key = "", std::uint32_t mask = kPrimary) {
    MenuItem item;
    item.title = title;
    item.action = action;
    item.keyEquivalent = key;
    item.modifierMask = mask;
    return item;
}
MenuItem alternate(MenuItem item) {
    item.isAlternate = true;
    return item;
}
const MenuItem separator = MenuItem::separator();

struct ExpectedMenu {
    std::string title;
    std::vector<MenuItem> items;
};

const ExpectedMenu kFileMenu = {"File",
                                {row("Back Up\u2026", MenuAction::BackUp, "b"), separator,
                                 row("Print\u2026", MenuAction::Print, "p"), separator,
                                 row("Close Window", MenuAction::CloseWindow, "w")}};
const ExpectedMenu kEditMenu = {
    "Edit",
    {row("Undo", MenuAction::Undo, "z"), row("Redo", MenuAction::Redo, "z", kShiftPrimary), separator,
     row("Cut", MenuAction::Cut, "x"), row("Copy", MenuAction::Copy, "c"), row("Paste", MenuAction::Paste, "v"),
     row("Select All", MenuAction::SelectAll, "a"), separator, row("Find an Animal\u2026", MenuAction::FindAnimal, "k")}};
const ExpectedMenu kWindowMenu = {"Window",
                                  {row("Minimize", MenuAction::Minimise, "m"), row("Zoom", MenuAction::ToggleMaximise)}};
const ExpectedMenu kHelpMenu = {"Help",
                                {row("Kestovar Website", MenuAction::OpenWebsite),
                                 row("Contact Support\u2026", MenuAction::ContactSupport)}};

ExpectedMenu viewMenu(const std::vector<MenuItem>& zoomIn, const MenuItem& fullScreen) {
    std::vector<MenuItem> items{row("Actual Size", MenuAction::ActualSize, "0")};
    items.insert(items.end(), zoomIn.begin(), zoomIn.end());
    items.insert(items.end(), {row("Zoom Out", MenuAction::ZoomOut, "-"), separator,
                               row("Reload", MenuAction::Reload, "r"), fullScreen});
    return {"View", items};
}

// The Mac's menus hide applications, name the Finder, zoom in with Command and the "=" key (Shift
// its alternate) and take Control+Command+F for full screen; Linux's hide nothing but the window,
// name the file manager, zoom in with Control and "+" and take F11.
const std::vector<std::pair<Desktop, std::vector<ExpectedMenu>>> kExpectedBars = {
    {Desktop::Mac,
     {{"",
       {row("About Orvane Ploverly", MenuAction::About), separator,
        row("Show Data Folder in Finder", MenuAction::ShowDataFolder), separator,
        row("Hide Orvane Ploverly", MenuAction::HideApplication, "h"),
        row("Hide Others", MenuAction::HideOtherApplications, "h", kAltPrimary),
        row("Show All", MenuAction::ShowAllApplications), separator,
        row("Quit Orvane Ploverly", MenuAction::Quit, "q")}},
      kFileMenu,
      kEditMenu,
      viewMenu({row("Zoom In", MenuAction::ZoomIn, "="), alternate(row("Zoom In", MenuAction::ZoomIn, "=", kShiftPrimary))},
               row("Enter Full Screen", MenuAction::ToggleFullScreen, "f", kControlPrimary)),
      kWindowMenu,
      kHelpMenu}},
    {Desktop::Linux,
     {{"",
       {row("About Orvane Ploverly", MenuAction::About), separator,
        row("Show Data Folder in File Manager", MenuAction::ShowDataFolder), separator,
        row("Hide Orvane Ploverly", MenuAction::HideApplication, "h"), separator,
        row("Quit Orvane Ploverly", MenuAction::Quit, "q")}},
      kFileMenu,
      kEditMenu,
      viewMenu({row("Zoom In", MenuAction::ZoomIn, "+")}, row("Enter Full Screen", MenuAction::ToggleFullScreen, "F11", 0)),
      kWindowMenu,
      kHelpMenu}},
};

TEST(MenuModel, HoldsTheSixMenusWithTheirItemsInOrderForEachDesktop) {
    for (const auto& [desktop, expectedMenus] : kExpectedBars) {
        SCOPED_TRACE(desktop == Desktop::Mac ? "Mac" : "Linux");
        const platform::MenuBar bar = mainMenuBar(desktop);
        ASSERT_EQ(bar.menus.size(), expectedMenus.size());
        for (size_t m = 0; m < expectedMenus.size(); ++m) {
            SCOPED_TRACE("menu " + std::to_string(m) + " \"" + expectedMenus[m].title + "\"");
            EXPECT_EQ(bar.menus[m].title, expectedMenus[m].title);
            ASSERT_EQ(bar.menus[m].items.size(), expectedMenus[m].items.size());
            for (size_t i = 0; i < expectedMenus[m].items.size(); ++i) {
                const MenuItem& actual = bar.menus[m].items[i];
                const MenuItem& expected = expectedMenus[m].items[i];
                SCOPED_TRACE("item " + std::to_string(i) + " \"" + expected.title + "\"");
                EXPECT_EQ(actual.isSeparator, expected.isSeparator);
                if (expected.isSeparator) continue;
                EXPECT_EQ(actual.title, expected.title);
                EXPECT_EQ(actual.action, expected.action);
                EXPECT_EQ(actual.keyEquivalent, expected.keyEquivalent);
                EXPECT_EQ(actual.modifierMask, expected.modifierMask);
                EXPECT_EQ(actual.isAlternate, expected.isAlternate);
            }
        }
    }
}

TEST(MenuModel, MarksTheWindowAndHelpMenusAndNamesTheApplication) {
    for (const Desktop desktop : {Desktop::Mac, Desktop::Linux}) {
        const platform::MenuBar bar = mainMenuBar(desktop);
        ASSERT_TRUE(bar.windowsMenu && bar.helpMenu);
        EXPECT_EQ(bar.menus.at(*bar.windowsMenu).title, "Window");
        EXPECT_EQ(bar.menus.at(*bar.helpMenu).title, "Help");
        EXPECT_EQ(bar.applicationName, "Orvane Ploverly");
    }
}

}  // namespace
}  // namespace orvane
