#include "app/menu_model.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using platform::MenuItem;

constexpr std::uint32_t kCommand = 0x100000;
constexpr std::uint32_t kOptionCommand = 0x180000;
constexpr std::uint32_t kShiftCommand = 0x120000;
constexpr std::uint32_t kControlCommand = 0x140000;

MenuItem row(const std::string& title, const std::string& action, const std::string& key = "",
             std::uint32_t mask = kCommand) {
    MenuItem item;
    item.title = title;
    item.action = action;
    item.keyEquivalent = key;
    item.modifierMask = mask;
    return item;
}
const MenuItem separator = MenuItem::separator();

struct ExpectedMenu {
    std::string title;
    std::vector<MenuItem> items;
};

const std::vector<ExpectedMenu> kExpectedMenus = {
    {"",
     {row("About Orvane Ploverly", "about"), separator, row("Show Data Folder in Finder", "revealData"), separator,
      row("Hide Orvane Ploverly", "hide:", "h"), row("Hide Others", "hideOtherApplications:", "h", kOptionCommand),
      row("Show All", "unhideAllApplications:"), separator, row("Quit Orvane Ploverly", "terminate:", "q")}},
    {"File",
     {row("Back Up\u2026", "backUp", "b"), separator, row("Print\u2026", "printPage", "p"), separator,
      row("Close Window", "performClose:", "w")}},
    {"Edit",
     {row("Undo", "undo:", "z"), row("Redo", "redo:", "z", kShiftCommand), separator, row("Cut", "cut:", "x"),
      row("Copy", "copy:", "c"), row("Paste", "paste:", "v"), row("Select All", "selectAll:", "a"), separator,
      row("Find an Animal\u2026", "findAnimal", "k")}},
    {"View",
     {row("Actual Size", "zoomReset", "0"), row("Zoom In", "zoomIn", "+"), row("Zoom Out", "zoomOut", "-"), separator,
      row("Reload", "reload", "r"), row("Enter Full Screen", "toggleFullScreen:", "f", kControlCommand)}},
    {"Window", {row("Minimize", "performMiniaturize:", "m"), row("Zoom", "performZoom:")}},
    {"Help", {row("Kestovar Website", "openWebsite"), row("Contact Support\u2026", "support")}},
};

TEST(MenuModel, HoldsTheSixMenusWithTheirItemsInOrder) {
    const platform::MenuBar bar = mainMenuBar();
    ASSERT_EQ(bar.menus.size(), kExpectedMenus.size());
    for (size_t m = 0; m < kExpectedMenus.size(); ++m) {
        SCOPED_TRACE("menu " + std::to_string(m) + " \"" + kExpectedMenus[m].title + "\"");
        EXPECT_EQ(bar.menus[m].title, kExpectedMenus[m].title);
        ASSERT_EQ(bar.menus[m].items.size(), kExpectedMenus[m].items.size());
        for (size_t i = 0; i < kExpectedMenus[m].items.size(); ++i) {
            const MenuItem& actual = bar.menus[m].items[i];
            const MenuItem& expected = kExpectedMenus[m].items[i];
            SCOPED_TRACE("item " + std::to_string(i) + " \"" + expected.title + "\"");
            EXPECT_EQ(actual.isSeparator, expected.isSeparator);
            if (expected.isSeparator) continue;
            EXPECT_EQ(actual.title, expected.title);
            EXPECT_EQ(actual.action, expected.action);
            EXPECT_EQ(actual.keyEquivalent, expected.keyEquivalent);
            EXPECT_EQ(actual.modifierMask, expected.modifierMask);
        }
    }
}

TEST(MenuModel, MarksTheWindowAndHelpMenusAndNamesTheApplication) {
    const platform::MenuBar bar = mainMenuBar();
    ASSERT_TRUE(bar.windowsMenu && bar.helpMenu);
    EXPECT_EQ(bar.menus.at(*bar.windowsMenu).title, "Window");
    EXPECT_EQ(bar.menus.at(*bar.helpMenu).title, "Help");
    EXPECT_EQ(bar.applicationName, "Orvane Ploverly");
}

}  // namespace
}  // namespace orvane
