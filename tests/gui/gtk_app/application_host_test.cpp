/*
 * Checks how the GTK host turns quit requests, window closing and repeated activation into
 * questions to its delegate, and when the application really ends. Each test that runs the host
 * scripts a RecordingDelegate: `launched` triggers the request, `terminateReply` gives the answer,
 * and later steps are queued on the main loop. After the run the recorded events must match
 * exactly and in order. The host, the delegate and the lambdas' captured locals live in the test
 * body, which stays in place until the run returns.
 */
#include <csignal>
#include <functional>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gtk/gtk_application_host.h"
#include "platform/gtk/gtk_main_window.h"
#include "tests/gui/gtk_app/app_fixture.h"
#include "tests/gui/gtk_app/test_environment.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

using ::testing::ElementsAre;
using platform::TerminateReply;

const platform::WindowParameters kParameters{{800, 600}, {400, 300}, "Host test", {1, 1, 1, 1}};

// Queues a task for a later turn of the main loop, after the current callback has returned. Tests
// use it to show that the loop keeps running while an answer is pending.
void onNextTurn(std::function<void()> task) {
    // The task is moved to the heap because it outlives this call. GLib calls the last function to
    // free it when the source goes away, even if it never ran.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(task)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

TEST(ApplicationHost, ALaterAnswerQuitsOnlyWhenTheReplyComes) {
    gtk::GtkApplicationHost host(uniqueApplicationId());
    RecordingDelegate delegate;
    delegate.terminateReply = [] { return TerminateReply::Later; };
    delegate.launched = [&] {
        host.terminate();
        onNextTurn([&] {
            // This event can be recorded only if terminate() left the loop running after the
            // answer Later.
            delegate.events.emplace_back("still running");
            host.replyToApplicationShouldTerminate(true);
        });
    };
    EXPECT_EQ(runWithWatchdog(host, delegate), 0);
    EXPECT_THAT(delegate.events, ElementsAre("launched", "should terminate", "still running"));
}

TEST(ApplicationHost, ASecondRequestWhileOneIsPendingAsksAgain) {
    gtk::GtkApplicationHost host(uniqueApplicationId());
    RecordingDelegate delegate;
    int asked = 0;
    // The first question is answered Later and the second Now, so `asked` ends at 2.
    delegate.terminateReply = [&] { return ++asked == 1 ? TerminateReply::Later : TerminateReply::Now; };
    delegate.launched = [&] {
        host.terminate();
        onNextTurn([&] { host.terminate(); });  // no reply to the first: the second quits at once
    };
    EXPECT_EQ(runWithWatchdog(host, delegate), 0);
    EXPECT_THAT(delegate.events, ElementsAre("launched", "should terminate", "should terminate"));
}

// SIGTERM, SIGINT and the end of the desktop session are quit requests like the Quit command.
TEST(ApplicationHost, SignalsAndTheSessionsEndAreQuitRequests) {
    // Each request is a function of the host so that signals, which need no host, and the
    // session's signal can share one loop.
    const std::vector<std::pair<const char*, std::function<void(gtk::GtkApplicationHost&)>>> requests = {
        {"SIGTERM", [](gtk::GtkApplicationHost&) { raise(SIGTERM); }},
        {"SIGINT", [](gtk::GtkApplicationHost&) { raise(SIGINT); }},
        {"query-end", [](gtk::GtkApplicationHost& host) { g_signal_emit_by_name(host.gtkApplication(), "query-end"); }},
    };
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    for (const auto& entry : requests) {
        const char* name = entry.first;
        const auto& request = entry.second;
        // Each round gets a new host with a new id, so no request meets an application that has
        // already quit.
        gtk::GtkApplicationHost host(uniqueApplicationId());
        RecordingDelegate delegate;
        // A signal arrives through the main loop, not in the handler; the loop runs on until the reply.
        delegate.terminateReply = [&] {
            // The reply is queued rather than given here, because it must follow the return of
            // Later that it answers.
            onNextTurn([&] {
                delegate.events.emplace_back("replied");
                host.replyToApplicationShouldTerminate(true);
            });
            return TerminateReply::Later;
        };
        delegate.launched = [&] { request(host); };
        EXPECT_EQ(runWithWatchdog(host, delegate), 0) << name;
        EXPECT_THAT(delegate.events, ElementsAre("launched", "should terminate", "replied")) << name;
    }
}

TEST(ApplicationHost, ClosingTheLastWindowAsksToQuitAndKeepsTheWindowUntilTheReply) {
    gtk::GtkApplicationHost host(uniqueApplicationId());
    RecordingDelegate delegate;
    // Declared after the host, so it is destroyed first, while the host it was built with still
    // exists.
    std::unique_ptr<gtk::GtkMainWindow> window;
    bool windowShownWhenAsked = false;
    delegate.launched = [&] {
        window = std::make_unique<gtk::GtkMainWindow>(host, kParameters);
        window->present();
        // Presenting a window does not map it at once, so the loop is run here until it is on
        // screen. If that fails, the assertion leaves only this lambda and the watchdog ends the
        // run.
        ASSERT_TRUE(runUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window->gtkWindow())) != FALSE; }));
        window->close();
    };
    delegate.terminateReply = [&] {
        // Recorded now and checked after the run; together with the event below it shows the
        // window both during the question and one turn later.
        windowShownWhenAsked = window->isVisible();
        onNextTurn([&] {
            delegate.events.emplace_back(window->isVisible() ? "window still shown" : "window gone");
            host.replyToApplicationShouldTerminate(true);
        });
        return TerminateReply::Later;
    };
    EXPECT_EQ(runWithWatchdog(host, delegate), 0);
    EXPECT_TRUE(windowShownWhenAsked);
    EXPECT_THAT(delegate.events, ElementsAre("launched", "should terminate", "window still shown"));
}

// Windows without a title of their own, the file dialogs among them, take the application's
// name; the program name stays the id, by which the desktop finds the entry and the instance.
TEST(ApplicationHost, NamesTheApplicationForItsDialogsAndKeepsTheIdAsTheProgramName) {
    // The host is never run here: its constructor alone must set both names, which GLib keeps for
    // the whole process.
    const std::string id = uniqueApplicationId();
    gtk::GtkApplicationHost host(id);
    EXPECT_STREQ(g_get_application_name(), "Orvane Ploverly");
    EXPECT_EQ(g_get_prgname(), id);
}

TEST(ApplicationHost, AnotherActivationIsTheReopenPathWithTheWindowsVisibility) {
    gtk::GtkApplicationHost host(uniqueApplicationId());
    RecordingDelegate delegate;
    std::unique_ptr<gtk::GtkMainWindow> window;
    delegate.launched = [&] {
        // The window exists but has not been presented, so the activation that follows reports
        // "reopen hidden"; the one after present() reports "reopen visible".
        window = std::make_unique<gtk::GtkMainWindow>(host, kParameters);
        // What a second launch does: it activates this, the running instance.
        g_application_activate(G_APPLICATION(host.gtkApplication()));
        window->present();
        EXPECT_TRUE(host.hasVisibleWindows());
        g_application_activate(G_APPLICATION(host.gtkApplication()));
        // The delegate's default answer is Now, so this ends the run without a separate reply.
        host.terminate();
    };
    EXPECT_EQ(runWithWatchdog(host, delegate), 0);
    EXPECT_THAT(delegate.events, ElementsAre("launched", "reopen hidden", "reopen visible", "should terminate"));
}

}  // namespace
}  // namespace orvane::test_support
