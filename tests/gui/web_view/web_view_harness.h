#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/gtk_web_view.h"
#include "platform/web_view.h"
#include "tests/gui/web_view/fixture_scheme_handler.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {

// The page side of the bridge, for fixture pages.
inline constexpr const char* kPostScript =
    "const post = message => window.webkit.messageHandlers.orvaneNative.postMessage(message);\n";

struct RecordingDelegate : platform::WebViewDelegate {
    int finished = 0;
    int failed = 0;
    int terminated = 0;
    std::vector<nlohmann::json> messages;
    // Answers each message; none: every message gets {"ok": true}.
    std::function<void(const nlohmann::json&, platform::ScriptMessageReply)> onMessage;

    void didFinishNavigation() override { ++finished; }
    void didFailNavigation() override { ++failed; }
    void webContentProcessDidTerminate() override { ++terminated; }
    void didReceiveScriptMessage(const nlohmann::json& body, platform::ScriptMessageReply reply) override {
        messages.push_back(body);
        if (onMessage)
            onMessage(body, std::move(reply));
        else
            reply(nlohmann::json{{"ok", true}});
    }
    // The first message that has `key`, or null.
    nlohmann::json messageWith(const std::string& key) const {
        for (const auto& message : messages)
            if (message.is_object() && message.contains(key)) return message;
        return nullptr;
    }
};

// A real WebKitWebView in a GtkWindow, serving fixture pages under the test scheme. The web
// engine's data and cache folders point into a temporary folder, never the user's.
class WebViewHarness : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::filesystem::temp_directory_path() / ("orvane-web-view-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_ / "data");
        std::filesystem::create_directories(home_ / "cache");
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
        gtk_init();
        window_ = gtk_window_new();
        gtk_window_set_default_size(GTK_WINDOW(window_), 800, 600);
        handler_ = std::make_shared<FixtureSchemeHandler>();
    }

    void TearDown() override {
        view_.reset();
        gtk_window_destroy(GTK_WINDOW(window_));
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    platform::WebViewConfiguration configuration() const {
        platform::WebViewConfiguration configuration;
        configuration.urlScheme = kTestScheme;
        configuration.schemeHandler = handler_;
        configuration.persistentWebsiteDataStore = false;
        configuration.scriptMessageHandlerWithReply = "orvaneNative";
        return configuration;
    }

    platform::WebView& open(const platform::WebViewConfiguration& configuration, platform::WebViewDelegate& delegate) {
        view_ = gtk::createGtkWebView(configuration, delegate);
        gtk_window_set_child(GTK_WINDOW(window_), gtk::gtkWidgetOf(*view_));
        gtk_window_present(GTK_WINDOW(window_));
        return *view_;
    }

    void serve(const std::string& path, std::string body, std::string contentType = "text/html; charset=utf-8") {
        FixturePage page;
        page.body = std::move(body);
        page.contentType = std::move(contentType);
        handler_->pages[path] = page;
    }

    static std::string url(const std::string& path) { return std::string(kTestScheme) + "://app" + path; }

    std::filesystem::path home_;
    GtkWidget* window_ = nullptr;
    std::shared_ptr<FixtureSchemeHandler> handler_;
    std::unique_ptr<platform::WebView> view_;
};

}  // namespace orvane::test_support
