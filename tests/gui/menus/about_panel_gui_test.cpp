#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/credit_text.h"
#include "app/support_config.h"
#include "platform/gtk/gtk_about_panel.h"
#include "tests/support/fake_workspace.h"
#include "tests/gui/gtk_app/app_fixture.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

struct Span {
    guint begin = 0;
    guint end = 0;
    bool operator==(const Span&) const = default;
};

// The stretches of the label's layout that carry an attribute of this type (and value, for sizes).
std::vector<Span> spansOf(GtkLabel* label, PangoAttrType type, int value = 0) {
    std::vector<Span> spans;
    PangoAttrList* attributes = pango_layout_get_attributes(gtk_label_get_layout(label));
    if (!attributes) return spans;
    GSList* all = pango_attr_list_get_attributes(attributes);
    for (GSList* item = all; item; item = item->next) {
        auto* attribute = static_cast<PangoAttribute*>(item->data);
        if (attribute->klass->type != type) continue;
        if (type == PANGO_ATTR_SIZE && reinterpret_cast<PangoAttrInt*>(attribute)->value != value) continue;
        spans.push_back({attribute->start_index, attribute->end_index});
    }
    g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
    // Pango may split or join equal neighbours; what counts is the stretches covered.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    std::vector<Span> joined;
    for (const Span& span : spans) {
        if (!joined.empty() && span.begin <= joined.back().end) {
            joined.back().end = std::max(joined.back().end, span.end);
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

platform::AboutPanelOptions options(const std::string& version) {
    return {"Orvane Ploverly", version, creditText()};
}

TEST(AboutPanelGui, ShowsTheNameTheVersionAndTheCreditsWithTheirRuns) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        test_support::FakeWorkspace workspace;
        gtk::GtkAboutPanel panel(host, workspace);
        panel.showAbout(options("4.1"));
        ASSERT_NE(panel.window(), nullptr);
        EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(panel.window())));
        EXPECT_EQ(gtk_window_get_application(panel.window()), nullptr) << "never the last window of the app";
        EXPECT_STREQ(gtk_label_get_text(panel.nameLabel()), "Orvane Ploverly");
        EXPECT_STREQ(gtk_label_get_text(panel.versionLabel()), "Version 4.1");

        const auto credits = creditText();
        GtkLabel* label = panel.creditsLabel();
        EXPECT_EQ(gtk_label_get_text(label), credits.text());
        EXPECT_EQ(gtk_label_get_justify(label), GTK_JUSTIFY_CENTER);

        const std::string& text = credits.text();
        const std::string host_name(SupportConfig::websiteHostName());
        const auto hostBegin = static_cast<guint>(text.find("\n" + host_name + "\n") + 1);
        const auto hostEnd = static_cast<guint>(hostBegin + host_name.size());
        const auto end = static_cast<guint>(text.size());
        EXPECT_EQ(spansOf(label, PANGO_ATTR_SIZE, 11 * PANGO_SCALE), (std::vector<Span>{{0, end}}));
        EXPECT_EQ(spansOf(label, PANGO_ATTR_FOREGROUND_ALPHA), (std::vector<Span>{{0, hostBegin}, {hostEnd, end}}));
        EXPECT_EQ(spansOf(label, PANGO_ATTR_UNDERLINE), (std::vector<Span>{{hostBegin, hostEnd}})) << "one link";
    });
}

TEST(AboutPanelGui, TheHostNameIsTheOnlyLinkAndOpensTheWebsite) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        test_support::FakeWorkspace workspace;
        gtk::GtkAboutPanel panel(host, workspace);
        panel.showAbout(options("4.1"));
        GtkLabel* label = panel.creditsLabel();
        ASSERT_TRUE(test_support::runUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(label)); }, 30));

        // Focusing the label focuses its first link, as the keyboard would.
        gtk_widget_grab_focus(GTK_WIDGET(label));
        ASSERT_STREQ(gtk_label_get_current_uri(label), std::string(SupportConfig::websiteAddress()).c_str());
        g_signal_emit_by_name(label, "activate-current-link");
        EXPECT_EQ(workspace.openedURLs, std::vector<std::string>{std::string(SupportConfig::websiteAddress())});
    });
}

TEST(AboutPanelGui, ASecondRequestBringsTheSameWindowBackWithTheNewOptions) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        test_support::FakeWorkspace workspace;
        gtk::GtkAboutPanel panel(host, workspace);
        panel.showAbout(options("4.1"));
        GtkWindow* first = panel.window();
        gtk_window_close(first);
        EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(first)));
        panel.showAbout(options("4.2"));
        EXPECT_EQ(panel.window(), first);
        EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(first)));
        EXPECT_STREQ(gtk_label_get_text(panel.versionLabel()), "Version 4.2");
    });
}

}  // namespace
}  // namespace orvane::test_support
