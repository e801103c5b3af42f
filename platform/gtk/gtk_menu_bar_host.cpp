#include "platform/gtk/gtk_menu_bar_host.h"

#include <string_view>
#include <vector>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_application_host.h"
#include "platform/gtk/gtk_compat.h"

namespace orvane::gtk {

namespace {

// The GAction names, without the "app." prefix, of the model's actions.
const char* gactionName(platform::MenuAction action) {
    using platform::MenuAction;
    switch (action) {
    case MenuAction::About: return "about";
    case MenuAction::ShowDataFolder: return "showDataFolder";
    case MenuAction::HideApplication: return "hideApplication";
    case MenuAction::HideOtherApplications: return "hideOtherApplications";
    case MenuAction::ShowAllApplications: return "showAllApplications";
    case MenuAction::Quit: return "quit";
    case MenuAction::BackUp: return "backUp";
    case MenuAction::Print: return "print";
    case MenuAction::CloseWindow: return "closeWindow";
    case MenuAction::Undo: return "undo";
    case MenuAction::Redo: return "redo";
    case MenuAction::Cut: return "cut";
    case MenuAction::Copy: return "copy";
    case MenuAction::Paste: return "paste";
    case MenuAction::SelectAll: return "selectAll";
    case MenuAction::FindAnimal: return "findAnimal";
    case MenuAction::ActualSize: return "actualSize";
    case MenuAction::ZoomIn: return "zoomIn";
    case MenuAction::ZoomOut: return "zoomOut";
    case MenuAction::Reload: return "reload";
    case MenuAction::ToggleFullScreen: return "toggleFullScreen";
    case MenuAction::Minimise: return "minimise";
    case MenuAction::ToggleMaximise: return "toggleMaximise";
    case MenuAction::OpenWebsite: return "openWebsite";
    case MenuAction::ContactSupport: return "contactSupport";
    }
    return "unknown";
}

std::string acceleratorName(guint keyval, GdkModifierType modifiers) {
    gchar* name = gtk_accelerator_name(keyval, modifiers);
    std::string result = name;
    g_free(name);
    return result;
}

// Menu labels take "_" as the mark of a mnemonic; a doubled one shows as itself.
std::string withoutMnemonics(std::string_view title) {
    std::string label;
    for (const char c : title) {
        label += c;
        if (c == '_') label += '_';
    }
    return label;
}

}  // namespace

std::string GtkMenuBarHost::topLevelLabelWithMnemonic(std::string_view title, std::string& lettersTaken) {
    std::string label = withoutMnemonics(title);
    for (size_t i = 0; i < label.size(); ++i) {
        const auto c = static_cast<unsigned char>(label[i]);
        if (!g_ascii_isalpha(c)) continue;
        const char letter = g_ascii_tolower(static_cast<char>(c));
        if (lettersTaken.find(letter) != std::string::npos) continue;
        lettersTaken += letter;
        return label.substr(0, i) + "_" + label.substr(i);
    }
    return label;
}

GtkMenuBarHost::GtkMenuBarHost(GtkApplicationHost& host) : host_(host) {}

GtkMenuBarHost::~GtkMenuBarHost() {
    if (windowAddedHandler_ != 0) g_signal_handler_disconnect(application(), windowAddedHandler_);
    if (style_) {
        gtk_style_context_remove_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(style_.get()));
    }
    removeInstalledActions();
}

// The bar lies on the window's own background, which the page's colours set; it keeps the
// theme's colours, as a desktop's menu bar does.
void GtkMenuBarHost::styleMenuBar() {
    GdkDisplay* display = gdk_display_get_default();
    if (style_ || !display) return;
    style_ = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    compat::loadCss(style_.get(), "menubar { background-color: @theme_bg_color; color: @theme_fg_color; }");
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(style_.get()),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

GtkApplication* GtkMenuBarHost::application() const { return host_.gtkApplication(); }

std::string GtkMenuBarHost::actionName(platform::MenuAction action) { return gactionName(action); }

std::optional<std::string> GtkMenuBarHost::accelerator(const std::string& keyEquivalent, std::uint32_t modifierMask) {
    if (keyEquivalent.empty()) return std::nullopt;
    auto modifiers = static_cast<GdkModifierType>(0);
    if (modifierMask & platform::kShiftKey) modifiers = static_cast<GdkModifierType>(modifiers | GDK_SHIFT_MASK);
    if (modifierMask & (platform::kPrimaryKey | platform::kControlKey)) {
        modifiers = static_cast<GdkModifierType>(modifiers | GDK_CONTROL_MASK);
    }
    if (modifierMask & platform::kAltKey) modifiers = static_cast<GdkModifierType>(modifiers | GDK_ALT_MASK);
    // A key's name, such as "F11".
    if (g_utf8_strlen(keyEquivalent.c_str(), -1) > 1) {
        const guint keyval = gdk_keyval_from_name(keyEquivalent.c_str());
        if (keyval == GDK_KEY_VoidSymbol) return std::nullopt;
        return acceleratorName(keyval, modifiers);
    }
    gunichar character = g_utf8_get_char_validated(keyEquivalent.c_str(), static_cast<gssize>(keyEquivalent.size()));
    if (character == static_cast<gunichar>(-1) || character == static_cast<gunichar>(-2)) return std::nullopt;
    // An upper-case key equivalent implies Shift.
    if (g_unichar_isupper(character)) {
        character = g_unichar_tolower(character);
        modifiers = static_cast<GdkModifierType>(modifiers | GDK_SHIFT_MASK);
    }
    return acceleratorName(gdk_unicode_to_keyval(character), modifiers);
}

void GtkMenuBarHost::installMainMenu(const platform::MenuBar& bar,
                                     std::function<void(platform::MenuAction action)> perform) {
    removeInstalledActions();
    perform_ = std::move(perform);

    auto menuBar = GObjectPtr<GMenu>::adopt(g_menu_new());
    std::string mnemonicsTaken;
    for (const auto& menu : bar.menus) {
        auto submenu = GObjectPtr<GMenu>::adopt(g_menu_new());
        auto section = GObjectPtr<GMenu>::adopt(g_menu_new());
        auto closeSection = [&] {
            if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) > 0) {
                g_menu_append_section(submenu.get(), nullptr, G_MENU_MODEL(section.get()));
            }
            section = GObjectPtr<GMenu>::adopt(g_menu_new());
        };
        for (const auto& item : menu.items) {
            if (item.isSeparator) {
                closeSection();
                continue;
            }
            addAction(item.action, accelerator(item.keyEquivalent, item.modifierMask));
            const std::string detailed = "app." + actionName(item.action);
            g_menu_append(section.get(), withoutMnemonics(item.title).c_str(), detailed.c_str());
        }
        closeSection();
        const std::string label = menu.title.empty() ? bar.applicationName : menu.title;
        g_menu_append_submenu(menuBar.get(), topLevelLabelWithMnemonic(label, mnemonicsTaken).c_str(),
                              G_MENU_MODEL(submenu.get()));
    }
    gtk_application_set_menubar(application(), G_MENU_MODEL(menuBar.get()));
    styleMenuBar();

    for (GList* window = gtk_application_get_windows(application()); window; window = window->next) {
        onWindowAdded(application(), GTK_WINDOW(window->data), this);
    }
    if (windowAddedHandler_ == 0) {
        windowAddedHandler_ = g_signal_connect(application(), "window-added", G_CALLBACK(onWindowAdded), this);
    }
}

void GtkMenuBarHost::addAction(platform::MenuAction performs, const std::optional<std::string>& accelerator) {
    const std::string name = actionName(performs);
    if (performs_.contains(name)) return;
    performs_[name] = performs;
    auto action = GObjectPtr<GSimpleAction>::adopt(g_simple_action_new(name.c_str(), nullptr));
    g_signal_connect(action.get(), "activate", G_CALLBACK(onActivate), this);
    g_action_map_add_action(G_ACTION_MAP(application()), G_ACTION(action.get()));
    const std::string detailed = "app." + name;
    const char* accelerators[] = {accelerator ? accelerator->c_str() : nullptr, nullptr};
    gtk_application_set_accels_for_action(application(), detailed.c_str(), accelerators);
}

void GtkMenuBarHost::removeInstalledActions() {
    for (const auto& [name, performs] : performs_) {
        const std::string detailed = "app." + name;
        const char* none[] = {nullptr};
        gtk_application_set_accels_for_action(application(), detailed.c_str(), none);
        GAction* action = g_action_map_lookup_action(G_ACTION_MAP(application()), name.c_str());
        if (action) g_signal_handlers_disconnect_by_data(action, this);
        g_action_map_remove_action(G_ACTION_MAP(application()), name.c_str());
    }
    performs_.clear();
}

void GtkMenuBarHost::onActivate(GSimpleAction* action, GVariant*, gpointer self) {
    auto* host = static_cast<GtkMenuBarHost*>(self);
    const auto performs = host->performs_.find(g_action_get_name(G_ACTION(action)));
    if (performs == host->performs_.end() || !host->perform_) return;
    // The action may replace the menu bar; it gets copies of what it needs.
    const platform::MenuAction chosen = performs->second;
    auto perform = host->perform_;
    perform(chosen);
}

void GtkMenuBarHost::onWindowAdded(GtkApplication*, GtkWindow* window, gpointer) {
    if (GTK_IS_APPLICATION_WINDOW(window)) {
        gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), TRUE);
    }
}

}  // namespace orvane::gtk
