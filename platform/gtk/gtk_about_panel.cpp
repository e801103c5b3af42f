#include "platform/gtk/gtk_about_panel.h"

#include <string>

#include "platform/gtk/gtk_application_host.h"
#include "platform/gtk/pango_markup.h"

namespace orvane::gtk {

namespace {

constexpr int kIconSize = 96;

GtkLabel* addLabel(GtkWidget* box) {
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 48);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    gtk_box_append(GTK_BOX(box), label);
    return GTK_LABEL(label);
}

}  // namespace

GtkAboutPanel::GtkAboutPanel(GtkApplicationHost& host, platform::Workspace& workspace)
    : host_(host), workspace_(workspace) {}

GtkAboutPanel::~GtkAboutPanel() {
    if (window_) gtk_window_destroy(GTK_WINDOW(window_.get()));
}

void GtkAboutPanel::build() {
    window_ = GObjectPtr<GtkWidget>::refSink(gtk_window_new());
    GtkWindow* window = GTK_WINDOW(window_.get());
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_hide_on_close(window, TRUE);

    GtkEventController* keys = gtk_shortcut_controller_new();
    gtk_shortcut_controller_add_shortcut(
        GTK_SHORTCUT_CONTROLLER(keys),
        gtk_shortcut_new(gtk_keyval_trigger_new(GDK_KEY_Escape, static_cast<GdkModifierType>(0)),
                         gtk_named_action_new("window.close")));
    gtk_widget_add_controller(window_.get(), keys);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_widget_set_margin_top(box, 24);
    gtk_widget_set_margin_bottom(box, 24);
    gtk_widget_set_margin_start(box, 32);
    gtk_widget_set_margin_end(box, 32);
    icon_ = GTK_IMAGE(gtk_image_new());
    gtk_image_set_pixel_size(icon_, kIconSize);
    gtk_box_append(GTK_BOX(box), GTK_WIDGET(icon_));
    name_ = addLabel(box);
    version_ = addLabel(box);
    gtk_widget_set_margin_bottom(GTK_WIDGET(version_), 8);
    credits_ = addLabel(box);
    g_signal_connect(credits_, "activate-link", G_CALLBACK(onActivateLink), this);
    gtk_widget_set_focusable(box, TRUE);
    gtk_window_set_child(window, box);
}

void GtkAboutPanel::showAbout(const platform::AboutPanelOptions& options) {
    if (!window_) build();
    GtkWindow* window = GTK_WINDOW(window_.get());
    gtk_window_set_title(window, ("About " + options.applicationName).c_str());
    gtk_window_set_transient_for(window, gtk_application_get_active_window(host_.gtkApplication()));

    // The desktop's icon of the application when its theme has one.
    const char* iconName = g_application_get_application_id(G_APPLICATION(host_.gtkApplication()));
    GtkIconTheme* theme = gtk_icon_theme_get_for_display(gtk_widget_get_display(window_.get()));
    const bool hasIcon = iconName && gtk_icon_theme_has_icon(theme, iconName);
    if (hasIcon) gtk_image_set_from_icon_name(icon_, iconName);
    gtk_widget_set_visible(GTK_WIDGET(icon_), hasIcon);

    gchar* name = g_markup_printf_escaped(R"(<span weight="bold" size="x-large">%s</span>)",
                                          options.applicationName.c_str());
    gtk_label_set_markup(name_, name);
    g_free(name);
    gtk_label_set_text(version_, ("Version " + options.applicationVersion).c_str());

    const LabelMarkup credits = labelMarkup(options.credits);
    gtk_label_set_markup(credits_, credits.markup.c_str());
    gtk_label_set_justify(credits_, credits.justification);

    // The focus starts on the box, which draws no focus ring, not on the link.
    gtk_window_set_focus(window, gtk_window_get_child(window));
    gtk_window_present(window);
}

gboolean GtkAboutPanel::onActivateLink(GtkLabel*, const char* uri, gpointer self) {
    static_cast<GtkAboutPanel*>(self)->workspace_.openURL(uri);
    return TRUE;
}

}  // namespace orvane::gtk
