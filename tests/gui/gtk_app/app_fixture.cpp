/*
 * Runs a real GTK application inside a test and makes sure that it ends. insideApplication()
 * creates a host with its own id, runs the body from the launch callback and then quits, all under
 * the watchdog's time limit.
 */
#include "tests/gui/gtk_app/app_fixture.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace orvane::test_support {

std::string uniqueApplicationId() {
    static int count = 0;
    // Process 4711 gets "p4711n1", then "p4711n2". The letter is needed because no part of a D-Bus
    // name may begin with a digit.
    return "com.kestovar.PloverlyTest.p" + std::to_string(getpid()) + "n" + std::to_string(++count);
}

namespace {

struct Watchdog {
    GApplication* app;
    guint source = 0;
};

}  // namespace

int runWithWatchdog(gtk::GtkApplicationHost& host, RecordingDelegate& delegate) {
    Watchdog watchdog{G_APPLICATION(host.gtkApplication())};
    watchdog.source = g_timeout_add_seconds(
        60,
        [](gpointer data) -> gboolean {
            auto* dog = static_cast<Watchdog*>(data);
            ADD_FAILURE() << "the application did not end";
            // Returning G_SOURCE_REMOVE destroys the source, so the id is cleared to keep the code
            // after run() from removing it again.
            dog->source = 0;
            g_application_quit(dog->app);
            return G_SOURCE_REMOVE;
        },
        &watchdog);
    int status = host.run(delegate);
    if (watchdog.source != 0) g_source_remove(watchdog.source);
    return status;
}

void insideApplication(const std::function<void(gtk::GtkApplicationHost&)>& body) {
    gtk::GtkApplicationHost host(uniqueApplicationId());
    RecordingDelegate delegate;
    delegate.terminateAfterLastWindowClosed = false;
    delegate.launched = [&] {
        body(host);
        g_application_quit(G_APPLICATION(host.gtkApplication()));
    };
    EXPECT_EQ(runWithWatchdog(host, delegate), 0);
    // Without a launch the body would never have run and its checks would pass unseen.
    EXPECT_TRUE(!delegate.events.empty() && delegate.events.front() == "launched");
}

}  // namespace orvane::test_support
