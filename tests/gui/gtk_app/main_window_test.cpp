#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "platform/gtk/gtk_focus_keeper.h"
#include "platform/gtk/gtk_main_window.h"
#include "platform/gtk/gtk_web_view.h"
#include "platform/gtk/window_state_file.h"
#include "tests/gui/gtk_app/app_fixture.h"
#include "tests/gui/gtk_app/test_environment.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

const platform::WindowParameters kParameters{{1320, 860}, {900, 600}, "Orvane Ploverly", {0.114, 0.137, 0.153, 1.0}};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

Size defaultSize(GtkWindow* window) {
    Size size;
    gtk_window_get_default_size(window, &size.width, &size.height);
    return size;
}

void writeStateFile(const std::string& text) {
    const auto path = gtk::WindowStateFile::defaultPath();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The colour of the window's middle pixel as GTK renders the window.
std::optional<std::array<guint8, 4>> renderedMiddlePixel(GtkWindow* window) {
    GtkWidget* widget = GTK_WIDGET(window);
    int width = gtk_widget_get_width(widget), height = gtk_widget_get_height(widget);
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, width, height);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    g_object_unref(paintable);
    if (!node) return std::nullopt;
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(window));
    const int centreX = width / 2;  // the whole pixel at the centre
    const int centreY = height / 2;
    graphene_rect_t area = GRAPHENE_RECT_INIT(float(centreX), float(centreY), 1, 1);
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &area);
    gsk_render_node_unref(node);
    std::array<guint8, 4> bgra{};
    gdk_texture_download(texture, bgra.data(), 4);
    g_object_unref(texture);
    return bgra;
}

TEST(MainWindow, HasItsParametersAndStaysHiddenUntilOrderedFront) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        gtk::GtkMainWindow window(host, kParameters);
        GtkWindow* gtkWindow = window.gtkWindow();
        EXPECT_STREQ(gtk_window_get_title(gtkWindow), "Orvane Ploverly");
        EXPECT_EQ(defaultSize(gtkWindow), (Size{1320, 860}));
        int minimumWidth = 0, minimumHeight = 0;
        gtk_widget_get_size_request(GTK_WIDGET(gtkWindow), &minimumWidth, &minimumHeight);
        EXPECT_EQ((Size{minimumWidth, minimumHeight}), (Size{900, 600}));
        EXPECT_EQ(gtk::gtkWindowOf(&window), gtkWindow);
        EXPECT_EQ(gtk::gtkWindowOf(nullptr), nullptr);

        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(runUntil([&] { return g_main_context_pending(nullptr) == FALSE; }));
        EXPECT_FALSE(gtk_widget_get_mapped(GTK_WIDGET(gtkWindow)));

        window.present();
        EXPECT_TRUE(window.isVisible());
        ASSERT_TRUE(runUntil([&] { return gtk_widget_get_width(GTK_WIDGET(gtkWindow)) > 0; }));
        EXPECT_EQ((Size{gtk_widget_get_width(GTK_WIDGET(gtkWindow)), gtk_widget_get_height(GTK_WIDGET(gtkWindow))}),
                  (Size{1320, 860}));

        // The background colour, 0.114 0.137 0.153, is what an empty window shows.
        auto pixel = renderedMiddlePixel(gtkWindow);
        ASSERT_TRUE(pixel);
        EXPECT_NEAR((*pixel)[2], 0.114 * 255, 1.5);  // red (the bytes are B, G, R, A)
        EXPECT_NEAR((*pixel)[1], 0.137 * 255, 1.5);
        EXPECT_NEAR((*pixel)[0], 0.153 * 255, 1.5);
    });
}

TEST(MainWindow, KeepsItsFrameInTheStateFileAndRestoresItUnderTheSameName) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        const std::string name = "KestovarPloverlyMain";
        gtk::WindowStateFile file;
        EXPECT_EQ(file.path(), TestEnvironment::get().stateHome / "orvane-ploverly" / "window-state.ini");
        std::filesystem::remove(file.path());
        {
            gtk::GtkMainWindow first(host, kParameters);
            first.rememberFrame(name);
            EXPECT_EQ(defaultSize(first.gtkWindow()), (Size{1320, 860}));  // nothing kept yet

            gtk_window_set_default_size(first.gtkWindow(), 1000, 700);  // as a resize by the user leaves it
            EXPECT_TRUE(runUntil([&] { return file.load(name) == gtk::WindowFrameState{1000, 700, false, false}; }));
            first.toggleMaximise();
            EXPECT_TRUE(runUntil([&] { return file.load(name) == gtk::WindowFrameState{1000, 700, true, false}; }));
        }
        writeStateFile([&] {
            std::ifstream kept(file.path());
            return std::string(std::istreambuf_iterator<char>(kept), {}) + "[AnotherWindow]\nwidth=10\nheight=20\n";
        }());

        gtk::GtkMainWindow second(host, kParameters);
        second.rememberFrame(name);
        EXPECT_EQ(defaultSize(second.gtkWindow()), (Size{1000, 700}));
        EXPECT_TRUE(gtk_window_is_maximized(second.gtkWindow()));

        // Closing saves the frame at once and keeps the other groups of the file.
        second.present();
        ASSERT_TRUE(runUntil([&] { return gtk_widget_get_width(GTK_WIDGET(second.gtkWindow())) > 0; }));
        gtk_window_set_default_size(second.gtkWindow(), 1100, 750);
        second.close();
        auto closed = file.load(name);
        ASSERT_TRUE(closed);
        EXPECT_EQ((Size{closed->width, closed->height}), (Size{1100, 750}));
        EXPECT_EQ(file.load("AnotherWindow"), (gtk::WindowFrameState{10, 20, false, false}));
        EXPECT_FALSE(second.isVisible());  // closed, and kept
    });
}

TEST(MainWindow, AnUnreadableStateFileMeansTheDefaultSize) {
    const std::vector<std::string> unreadable = {
        std::string("\xff\xfe\x00garbage[[[", 13),
        "[KestovarPloverlyMain]\nwidth=wide\nheight=700\n",
        "[KestovarPloverlyMain]\nwidth=-1000\nheight=700\n",
        "[KestovarPloverlyMain]\nwidth=1000\n",
        "[SomeOtherWindow]\nwidth=1000\nheight=700\nmaximized=true\n",
    };
    insideApplication([&](gtk::GtkApplicationHost& host) {
        for (const auto& text : unreadable) {
            writeStateFile(text);
            gtk::GtkMainWindow window(host, kParameters);
            window.rememberFrame("KestovarPloverlyMain");
            EXPECT_EQ(defaultSize(window.gtkWindow()), (Size{1320, 860})) << text;
            EXPECT_FALSE(gtk_window_is_maximized(window.gtkWindow())) << text;
        }
        // A later save replaces the unreadable file with one that can be read.
        writeStateFile(unreadable.front());
        gtk::GtkMainWindow window(host, kParameters);
        window.rememberFrame("KestovarPloverlyMain");
        window.present();
        ASSERT_TRUE(runUntil([&] { return gtk_widget_get_width(GTK_WIDGET(window.gtkWindow())) > 0; }));
        window.close();
        EXPECT_EQ(gtk::WindowStateFile().load("KestovarPloverlyMain"), (gtk::WindowFrameState{1320, 860, false, false}));
    });
}

TEST(MainWindow, HiddenWebViewsRenderBeneathTheContent) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        platform::WebViewDelegate events;
        platform::WebViewConfiguration configuration;
        configuration.persistentWebsiteDataStore = false;
        auto content = gtk::createGtkWebView(configuration, events);
        auto hidden = gtk::createGtkWebView(configuration, events);
        gtk::GtkMainWindow window(host, kParameters);
        window.setContentWebView(*content);
        window.addHiddenWebView(*hidden);
        window.present();
        GtkWidget* contentWidget = gtk::gtkWidgetOf(*content);
        GtkWidget* hiddenWidget = gtk::gtkWidgetOf(*hidden);
        ASSERT_TRUE(runUntil([&] {
            return gtk_widget_get_mapped(hiddenWidget) && gtk_widget_get_width(contentWidget) > 0 &&
                   gtk_widget_get_width(hiddenWidget) > 0;
        }));

        // Both fill the window; what lies at any point is the content.
        EXPECT_EQ(gtk_widget_get_width(hiddenWidget), gtk_widget_get_width(contentWidget));
        EXPECT_EQ(gtk_widget_get_height(hiddenWidget), gtk_widget_get_height(contentWidget));
        EXPECT_GT(gtk_widget_get_width(contentWidget), 1000);
        GtkWidget* picked = gtk_widget_pick(GTK_WIDGET(window.gtkWindow()), 200, 200, GTK_PICK_DEFAULT);
        EXPECT_TRUE(picked == contentWidget || gtk_widget_is_ancestor(picked, contentWidget));
        EXPECT_FALSE(gtk_widget_get_can_focus(hiddenWidget));

        window.removeHiddenWebView(*hidden);
        EXPECT_EQ(gtk_widget_get_parent(hiddenWidget), nullptr);
        EXPECT_TRUE(gtk_widget_get_mapped(contentWidget));
    });
}

// When the web view hands the focus back to the window (Tab past the page's end), the window
// gives it to the web view again, unless a dialog is open over it.
TEST(MainWindow, TheContentTakesBackTheFocusTheWindowWasLeftWith) {
    insideApplication([](gtk::GtkApplicationHost& host) {
        platform::WebViewDelegate events;
        platform::WebViewConfiguration configuration;
        configuration.persistentWebsiteDataStore = false;
        auto content = gtk::createGtkWebView(configuration, events);
        gtk::GtkMainWindow window(host, kParameters);
        window.setContentWebView(*content);
        window.present();
        GtkWindow* gtkWindow = window.gtkWindow();
        GtkWidget* view = gtk::gtkWidgetOf(*content);
        ASSERT_TRUE(runUntil([&] { return gtk_widget_get_mapped(view); }));
        auto contentHasFocus = [&] {
            GtkWidget* focus = gtk_window_get_focus(gtkWindow);
            return focus && (focus == view || gtk_widget_is_ancestor(focus, view));
        };
        gtk_widget_grab_focus(view);
        ASSERT_TRUE(runUntil(contentHasFocus));

        gtk_window_set_focus(gtkWindow, nullptr);
        EXPECT_TRUE(runUntil(contentHasFocus, 5)) << "the focus stayed with nothing";

        GtkWidget* dialog = gtk_window_new();
        gtk_window_set_transient_for(GTK_WINDOW(dialog), gtkWindow);
        gtk_window_present(GTK_WINDOW(dialog));
        ASSERT_TRUE(runUntil([&] { return gtk_widget_get_mapped(dialog); }));
        gtk_window_set_focus(gtkWindow, nullptr);
        runUntil([] { return false; }, 0.3);
        EXPECT_FALSE(contentHasFocus()) << "the focus was taken back from under a dialog";
        gtk_window_destroy(GTK_WINDOW(dialog));
    });
}

TEST(MainWindow, AnOpenMenuIsAPopoverShowingInTheWindow) {
    insideApplication([](gtk::GtkApplicationHost&) {
        GtkWidget* window = gtk_window_new();
        GtkWidget* button = gtk_menu_button_new();
        gtk_menu_button_set_popover(GTK_MENU_BUTTON(button), gtk_popover_new());
        gtk_window_set_child(GTK_WINDOW(window), button);
        gtk_window_present(GTK_WINDOW(window));
        ASSERT_TRUE(runUntil([&] { return gtk_widget_get_mapped(button); }));
        EXPECT_FALSE(gtk::hasOpenPopover(window));
        gtk_menu_button_popup(GTK_MENU_BUTTON(button));
        EXPECT_TRUE(runUntil([&] { return gtk::hasOpenPopover(window); }, 5));
        gtk_menu_button_popdown(GTK_MENU_BUTTON(button));
        EXPECT_TRUE(runUntil([&] { return !gtk::hasOpenPopover(window); }, 5));
        gtk_window_destroy(GTK_WINDOW(window));
    });
}

}  // namespace
}  // namespace orvane::test_support
