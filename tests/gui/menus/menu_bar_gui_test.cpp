#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/menu_model.h"
#include "platform/gtk/gtk_menu_bar_host.h"
#include "tests/gui/gtk_app/app_fixture.h"
#include "tests/gui/menus/x11_window.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

struct Entry {
    std::string label;
    std::string action;
    bool operator==(const Entry&) const = default;
};
using Section = std::vector<Entry>;
struct RenderedMenu {
    std::string label;
    std::vector<Section> sections;
    bool operator==(const RenderedMenu&) const = default;
};

std::string textAttribute(GMenuModel* model, int index, const char* attribute) {
    gchar* value = nullptr;
    if (!g_menu_model_get_item_attribute(model, index, attribute, "s", &value)) return "";
    std::string text = value;
    g_free(value);
    return text;
}

// The menu bar as GTK holds it: menus of sections of items.
std::vector<RenderedMenu> rendered(GMenuModel* bar) {
    std::vector<RenderedMenu> menus;
    for (int m = 0; m < g_menu_model_get_n_items(bar); ++m) {
        RenderedMenu menu{textAttribute(bar, m, G_MENU_ATTRIBUTE_LABEL), {}};
        GMenuModel* submenu = g_menu_model_get_item_link(bar, m, G_MENU_LINK_SUBMENU);
        for (int s = 0; submenu && s < g_menu_model_get_n_items(submenu); ++s) {
            GMenuModel* section = g_menu_model_get_item_link(submenu, s, G_MENU_LINK_SECTION);
            Section entries;
            for (int i = 0; section && i < g_menu_model_get_n_items(section); ++i) {
                entries.push_back({textAttribute(section, i, G_MENU_ATTRIBUTE_LABEL),
                                   textAttribute(section, i, G_MENU_ATTRIBUTE_ACTION)});
            }
            if (section) g_object_unref(section);
            menu.sections.push_back(entries);
        }
        if (submenu) g_object_unref(submenu);
        menus.push_back(menu);
    }
    return menus;
}

const std::vector<RenderedMenu> kLinuxMenuBar = {
    {"_Orvane Ploverly",
     {{{"About Orvane Ploverly", "app.about"}},
      {{"Show Data Folder in File Manager", "app.showDataFolder"}},
      {{"Hide Orvane Ploverly", "app.hideApplication"}},
      {{"Quit Orvane Ploverly", "app.quit"}}}},
    {"_File", {{{"Back Up\u2026", "app.backUp"}}, {{"Print\u2026", "app.print"}}, {{"Close Window", "app.closeWindow"}}}},
    {"_Edit",
     {{{"Undo", "app.undo"}, {"Redo", "app.redo"}},
      {{"Cut", "app.cut"}, {"Copy", "app.copy"}, {"Paste", "app.paste"}, {"Select All", "app.selectAll"}},
      {{"Find an Animal\u2026", "app.findAnimal"}}}},
    {"_View",
     {{{"Actual Size", "app.actualSize"}, {"Zoom In", "app.zoomIn"}, {"Zoom Out", "app.zoomOut"}},
      {{"Reload", "app.reload"}, {"Enter Full Screen", "app.toggleFullScreen"}}}},
    {"_Window", {{{"Minimize", "app.minimise"}, {"Zoom", "app.toggleMaximise"}}}},
    {"_Help", {{{"Kestovar Website", "app.openWebsite"}, {"Contact Support\u2026", "app.contactSupport"}}}},
};

struct Key {
    guint keyval = 0;
    GdkModifierType modifiers = GdkModifierType(0);
    bool operator==(const Key&) const = default;
};

Key parsed(const char* accelerator) {
    Key key;
    gtk_accelerator_parse(accelerator, &key.keyval, &key.modifiers);
    return key;
}

std::vector<Key> accelsFor(GtkApplication* app, const std::string& action) {
    std::vector<Key> keys;
    gchar** accels = gtk_application_get_accels_for_action(app, ("app." + action).c_str());
    for (gchar** accel = accels; accel && *accel; ++accel) keys.push_back(parsed(*accel));
    g_strfreev(accels);
    return keys;
}

TEST(MenuBarGui, ShowsTheLinuxModelAsItIs) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        gtk::GtkMenuBarHost menus(host);
        menus.installMainMenu(mainMenuBar(platform::Desktop::Linux), [](platform::MenuAction) {});
        GMenuModel* bar = gtk_application_get_menubar(host.gtkApplication());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(rendered(bar), kLinuxMenuBar);
        for (const char* hidden : {"hideOtherApplications", "showAllApplications"}) {
            EXPECT_FALSE(g_action_group_has_action(G_ACTION_GROUP(host.gtkApplication()), hidden)) << hidden;
        }
    });
}

// Only the bar's own titles get a mnemonic: the first letter no title before has taken, and a
// title's own "_" still shows as itself.
TEST(MenuBarGui, TopLevelTitlesGetTheFirstFreeLetterAsTheirMnemonic) {
    const std::vector<std::pair<std::string, std::string>> titles = {
        {"File", "_File"}, {"Format", "F_ormat"}, {"Of", "Of"}, {"2_up", "2___up"}, {"123", "123"},
    };
    std::string taken;
    for (const auto& [title, label] : titles) {
        EXPECT_EQ(gtk::GtkMenuBarHost::topLevelLabelWithMnemonic(title, taken), label) << title;
    }
    EXPECT_EQ(taken, "fou");
}

// Whatever model it is given, the backend leaves out, renames and rebinds nothing.
TEST(MenuBarGui, ShowsEveryItemOfAnyModel) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        gtk::GtkMenuBarHost menus(host);
        const platform::MenuBar model = mainMenuBar(platform::Desktop::Mac);
        menus.installMainMenu(model, [](platform::MenuAction) {});
        const auto shown = rendered(gtk_application_get_menubar(host.gtkApplication()));
        ASSERT_EQ(shown.size(), model.menus.size());
        for (size_t m = 0; m < model.menus.size(); ++m) {
            std::vector<Entry> items;
            for (const auto& section : shown[m].sections) items.insert(items.end(), section.begin(), section.end());
            std::vector<Entry> expected;
            for (const auto& item : model.menus[m].items) {
                if (!item.isSeparator) expected.push_back({item.title, "app." + gtk::GtkMenuBarHost::actionName(item.action)});
            }
            EXPECT_EQ(items, expected) << model.menus[m].title;
        }
        EXPECT_EQ(accelsFor(host.gtkApplication(), "hideOtherApplications"), std::vector<Key>{parsed("<Alt><Control>h")});
        EXPECT_EQ(accelsFor(host.gtkApplication(), "toggleFullScreen"), std::vector<Key>{parsed("<Control>f")});
    });
}

TEST(MenuBarGui, AcceleratorsFollowTheKeyEquivalents) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        gtk::GtkMenuBarHost menus(host);
        menus.installMainMenu(mainMenuBar(platform::Desktop::Linux), [](platform::MenuAction) {});
        const std::vector<std::pair<std::string, const char*>> cases = {
            {"about", nullptr},
            {"showDataFolder", nullptr},
            {"hideApplication", "<Control>h"},
            {"quit", "<Control>q"},
            {"backUp", "<Control>b"},
            {"print", "<Control>p"},
            {"closeWindow", "<Control>w"},
            {"undo", "<Control>z"},
            {"redo", "<Shift><Control>z"},
            {"cut", "<Control>x"},
            {"copy", "<Control>c"},
            {"paste", "<Control>v"},
            {"selectAll", "<Control>a"},
            {"findAnimal", "<Control>k"},
            {"actualSize", "<Control>0"},
            {"zoomIn", "<Control>plus"},
            {"zoomOut", "<Control>minus"},
            {"reload", "<Control>r"},
            {"toggleFullScreen", "F11"},
            {"minimise", "<Control>m"},
            {"toggleMaximise", nullptr},
            {"openWebsite", nullptr},
            {"contactSupport", nullptr},
        };
        for (const auto& [action, accelerator] : cases) {
            const std::vector<Key> expected =
                accelerator ? std::vector<Key>{parsed(accelerator)} : std::vector<Key>{};
            EXPECT_EQ(accelsFor(host.gtkApplication(), action), expected) << action;
        }
    });
}

TEST(MenuBarGui, ActionsCarryOutTheModelsActions) {
    using platform::MenuAction;
    insideApplication([](gtk::GtkApplicationHost& host) {
        gtk::GtkMenuBarHost menus(host);
        std::vector<MenuAction> performed;
        menus.installMainMenu(mainMenuBar(platform::Desktop::Linux),
                              [&](MenuAction action) { performed.push_back(action); });
        for (const char* action :
             {"about", "hideApplication", "redo", "closeWindow", "toggleFullScreen", "contactSupport"}) {
            g_action_group_activate_action(G_ACTION_GROUP(host.gtkApplication()), action, nullptr);
        }
        const std::vector<MenuAction> expected = {MenuAction::About,       MenuAction::HideApplication,
                                                  MenuAction::Redo,        MenuAction::CloseWindow,
                                                  MenuAction::ToggleFullScreen, MenuAction::ContactSupport};
        EXPECT_EQ(performed, expected);
    });
}

bool xdotool(const std::string& arguments) {
    gint status = -1;
    const std::string command = "xdotool " + arguments;
    return g_spawn_command_line_sync(command.c_str(), nullptr, nullptr, &status, nullptr) &&
           g_spawn_check_wait_status(status, nullptr);
}

TEST(MenuBarGui, KeysPressedInAWindowReachTheirActions) {
    gchar* found = g_find_program_in_path("xdotool");
    const bool installed = found != nullptr;
    g_free(found);
    if (!installed) GTEST_SKIP() << "xdotool is not installed";
    insideApplication([](gtk::GtkApplicationHost& host) {
        gtk::GtkMenuBarHost menus(host);
        std::vector<platform::MenuAction> performed;
        menus.installMainMenu(mainMenuBar(platform::Desktop::Linux),
                              [&](platform::MenuAction action) { performed.push_back(action); });
        // A window made after the bar was installed shows it too.
        GtkWidget* window = gtk_application_window_new(host.gtkApplication());
        EXPECT_TRUE(gtk_application_window_get_show_menubar(GTK_APPLICATION_WINDOW(window)));
        gtk_window_present(GTK_WINDOW(window));
        ASSERT_TRUE(test_support::runUntil([&] { return gtk_widget_get_mapped(window); }, 30));
        const auto xid = x11WindowOf(GTK_WINDOW(window));
        if (xid == 0) {
            gtk_window_destroy(GTK_WINDOW(window));
            GTEST_SKIP() << "key presses are sent through X11";
        }
        // Other tests' windows on the same display may take the focus, and a window without it
        // gets no keys: a press is sent again once the window is focused again. A press sent
        // twice may then arrive twice; what matters is that each key reaches its action and no
        // key reaches another.
        auto reached = [&](platform::MenuAction action) {
            return std::find(performed.begin(), performed.end(), action) != performed.end();
        };
        auto press = [&](const std::string& keys, platform::MenuAction action) {
            const std::string id = std::to_string(xid);
            const std::string keyCommand = "key --window " + id + " " + keys;
            for (int attempt = 0; attempt < 10 && !reached(action); ++attempt) {
                if (!xdotool("windowfocus " + id)) return false;
                if (!test_support::runUntil([&] { return gtk_window_is_active(GTK_WINDOW(window)); }, 30)) return false;
                if (!xdotool(keyCommand)) return false;
                test_support::runUntil([&] { return reached(action) || !gtk_window_is_active(GTK_WINDOW(window)); }, 30);
            }
            return reached(action);
        };
        using platform::MenuAction;
        const std::vector<std::pair<std::string, MenuAction>> presses = {
            {"ctrl+shift+z", MenuAction::Redo},     {"F11", MenuAction::ToggleFullScreen},
            {"ctrl+plus", MenuAction::ZoomIn},      {"ctrl+k", MenuAction::FindAnimal},
            {"ctrl+h", MenuAction::HideApplication}};
        std::vector<MenuAction> expected;
        for (const auto& [keys, action] : presses) {
            EXPECT_TRUE(press(keys, action)) << keys;
            expected.push_back(action);
        }
        for (const auto& action : performed) {
            EXPECT_NE(std::find(expected.begin(), expected.end(), action), expected.end())
                << gtk::GtkMenuBarHost::actionName(action);
        }
        gtk_window_destroy(GTK_WINDOW(window));
    });
}

}  // namespace
}  // namespace orvane::test_support
