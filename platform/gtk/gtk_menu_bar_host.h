#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/menu_bar.h"

namespace orvane::gtk {

class GtkApplicationHost;

// The menu bar as GTK shows it: a GMenu set as the application's menu bar and shown in its
// windows, one GAction of the application ("app.<name>") per action, and accelerators. The
// Linux differences of the menu are the rules in gtk_menu_bar_host.cpp.
class GtkMenuBarHost final : public platform::MenuBarHost {
public:
    explicit GtkMenuBarHost(GtkApplicationHost& host);
    ~GtkMenuBarHost() override;
    GtkMenuBarHost(const GtkMenuBarHost&) = delete;
    GtkMenuBarHost& operator=(const GtkMenuBarHost&) = delete;

    void installMainMenu(const platform::MenuBar& bar,
                         std::function<void(const std::string& action)> perform) override;

    // The GAction name, without the "app." prefix, of an action of the model: GAction names
    // allow no colon ("performClose:" becomes "performClose").
    static std::string actionName(const std::string& action);
    // The accelerator of a key equivalent in GTK's notation: Command becomes Control, Option Alt;
    // none for an item without a key.
    static std::optional<std::string> accelerator(const std::string& keyEquivalent, std::uint32_t modifierMask);

private:
    static void onActivate(GSimpleAction* action, GVariant* parameter, gpointer self);
    static void onWindowAdded(GtkApplication* app, GtkWindow* window, gpointer self);

    GtkApplication* application() const;
    void removeInstalledActions();
    void styleMenuBar();
    void addAction(const platform::MenuItem& item, const std::string& performs,
                   const std::optional<std::string>& accelerator);

    GtkApplicationHost& host_;
    std::function<void(const std::string&)> perform_;
    std::map<std::string, std::string> performs_;  // GAction name -> the action it carries out
    gulong windowAddedHandler_ = 0;
    GObjectPtr<GtkCssProvider> style_;
};

}  // namespace orvane::gtk
