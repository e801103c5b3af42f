#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <gtk/gtk.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/menu_bar.h"

namespace orvane::gtk {

class GtkApplicationHost;

// The menu bar as GTK shows it: a GMenu set as the application's menu bar and shown in its
// windows, one GAction of the application ("app.<name>") per action, and accelerators. It shows
// the model's items, titles and keys as they are: the model is built for this desktop.
class GtkMenuBarHost final : public platform::MenuBarHost {
public:
    explicit GtkMenuBarHost(GtkApplicationHost& host);
    ~GtkMenuBarHost() override;
    GtkMenuBarHost(const GtkMenuBarHost&) = delete;
    GtkMenuBarHost& operator=(const GtkMenuBarHost&) = delete;

    void installMainMenu(const platform::MenuBar& bar,
                         std::function<void(platform::MenuAction action)> perform) override;

    // The GAction name, without the "app." prefix, of an action of the model.
    static std::string actionName(platform::MenuAction action);
    // A menu bar title as GTK shows it, its first letter not yet in `lettersTaken` marked as the
    // mnemonic (Alt+F opens "File") and added there; the model's titles carry no mnemonics, and
    // a "_" of the title's own shows as itself.
    static std::string topLevelLabelWithMnemonic(std::string_view title, std::string& lettersTaken);
    // The accelerator of a key equivalent in GTK's notation: the primary key is Control; none for
    // an item without a key or with a key name GTK does not know.
    static std::optional<std::string> accelerator(const std::string& keyEquivalent, std::uint32_t modifierMask);

private:
    static void onActivate(GSimpleAction* action, GVariant* parameter, gpointer self);
    static void onWindowAdded(GtkApplication* app, GtkWindow* window, gpointer self);

    GtkApplication* application() const;
    void removeInstalledActions();
    void styleMenuBar();
    void addAction(platform::MenuAction performs, const std::optional<std::string>& accelerator);

    GtkApplicationHost& host_;
    std::function<void(platform::MenuAction)> perform_;
    std::map<std::string, platform::MenuAction> performs_;  // GAction name -> the action it carries out
    gulong windowAddedHandler_ = 0;
    GObjectPtr<GtkCssProvider> style_;
};

}  // namespace orvane::gtk
