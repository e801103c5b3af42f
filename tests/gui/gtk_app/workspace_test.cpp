#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_workspace.h"
#include "tests/gui/gtk_app/test_environment.h"
#include "tests/support/gtk/main_loop.h"

namespace orvane::test_support {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// A session bus of the test's own, with no services: nothing else on the machine answers on it.
class PrivateBus {
public:
    PrivateBus() {
        GError* error = nullptr;
        // cppcheck-suppress useInitializationList ; the error it fills is read just after
        daemon_ = gtk::GObjectPtr<GSubprocess>::adopt(g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error, "dbus-daemon",
                                                                  "--config-file=" ORVANE_SESSION_BUS_CONFIG,
                                                                  "--nofork", "--print-address=1", nullptr));
        if (!daemon_) {
            g_error_free(error);
            return;
        }
        auto* lines = g_data_input_stream_new(g_subprocess_get_stdout_pipe(daemon_.get()));
        char* address = g_data_input_stream_read_line(lines, nullptr, nullptr, nullptr);
        g_object_unref(lines);
        if (address) address_ = address;
        g_free(address);
    }
    // GIO sends the kill from its worker thread, later: without the wait a test that ends here
    // can leave the process before it is sent, and the daemon, alive, keeps the test's standard
    // error open, so that CTest waits for it until its time runs out.
    ~PrivateBus() {
        if (!daemon_) return;
        g_subprocess_force_exit(daemon_.get());
        (void)g_subprocess_wait(daemon_.get(), nullptr, nullptr);
    }

    bool started() const { return !address_.empty(); }

    gtk::GObjectPtr<GDBusConnection> connect() const {
        auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        return gtk::GObjectPtr<GDBusConnection>::adopt(
            g_dbus_connection_new_for_address_sync(address_.c_str(), flags, nullptr, nullptr, nullptr));
    }

private:
    gtk::GObjectPtr<GSubprocess> daemon_;
    std::string address_;
};

// A file manager on the bus that records each ShowItems call and answers it, or fails it.
class RecordingFileManager {
public:
    struct Call {
        std::vector<std::string> uris;
        std::string startupId;
    };

    RecordingFileManager(GDBusConnection* bus, bool fails) : bus_(bus), fails_(fails) {
        static const char* kInterface =
            "<node><interface name='org.freedesktop.FileManager1'>"
            "<method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
            "</interface></node>";
        info_ = g_dbus_node_info_new_for_xml(kInterface, nullptr);
        static const GDBusInterfaceVTable vtable = {onMethodCall, nullptr, nullptr, {}};
        object_ = g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", info_->interfaces[0],
                                                    &vtable, this, nullptr, nullptr);
        owner_ = g_bus_own_name_on_connection(
            bus, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const char*, gpointer self) { static_cast<RecordingFileManager*>(self)->owned = true; },
            nullptr, this, nullptr);
    }
    ~RecordingFileManager() {
        g_bus_unown_name(owner_);
        g_dbus_connection_unregister_object(bus_, object_);
        g_dbus_node_info_unref(info_);
    }

    bool owned = false;
    std::vector<Call> calls;

private:
    static void onMethodCall(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<RecordingFileManager*>(data);
        GVariantIter* uris = nullptr;
        const char* startupId = nullptr;
        g_variant_get(parameters, "(as&s)", &uris, &startupId);
        Call call{{}, startupId};
        for (const char* uri = nullptr; g_variant_iter_next(uris, "&s", &uri);) call.uris.emplace_back(uri);
        g_variant_iter_free(uris);
        self->calls.push_back(call);
        if (self->fails_) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "no window");
        } else {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    GDBusConnection* bus_;
    bool fails_;
    GDBusNodeInfo* info_ = nullptr;
    guint object_ = 0;
    guint owner_ = 0;
};

class Workspace : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.started()) GTEST_SKIP() << "dbus-daemon could not be started";
        std::filesystem::remove(TestEnvironment::get().openedLog);
        std::filesystem::create_directories(dataFolder_);  // a folder that is not there cannot be opened
    }
    // GIO hands a local folder to the application as a path, other URLs as they are.
    static bool opened(const std::string& uri) {
        return runUntil([&] {
            auto uris = TestEnvironment::get().openedURIs();
            return std::find(uris.begin(), uris.end(), uri) != uris.end();
        });
    }

    PrivateBus bus_;
    const std::filesystem::path dataFolder_ = TestEnvironment::get().root / "Orvane Ploverly";
    const std::string dataFolderURI_ = "file://" + TestEnvironment::get().root.string() + "/Orvane%20Ploverly";
};

TEST_F(Workspace, ShowsTheFilesSelectedThroughTheFileManager) {
    auto serviceSide = bus_.connect();
    RecordingFileManager fileManager(serviceSide.get(), /*fails=*/false);
    ASSERT_TRUE(runUntil([&] { return fileManager.owned; }));

    auto clientSide = bus_.connect();
    gtk::GtkWorkspace(clientSide.get()).showFiles({dataFolder_ / "farm-data.json"});
    ASSERT_TRUE(runUntil([&] { return !fileManager.calls.empty(); }));
    EXPECT_THAT(fileManager.calls.front().uris, ElementsAre(dataFolderURI_ + "/farm-data.json"));
    EXPECT_EQ(fileManager.calls.front().startupId, "");
}

TEST_F(Workspace, OpensTheFolderWhenTheFileManagerIsMissingOrFails) {
    for (bool present : {false, true}) {
        std::filesystem::remove(TestEnvironment::get().openedLog);
        auto serviceSide = bus_.connect();
        std::optional<RecordingFileManager> failing;
        if (present) {
            failing.emplace(serviceSide.get(), /*fails=*/true);
            ASSERT_TRUE(runUntil([&] { return failing->owned; }));
        }
        auto clientSide = bus_.connect();
        gtk::GtkWorkspace(clientSide.get()).showFiles({dataFolder_ / "farm-data.json"});
        EXPECT_TRUE(opened(dataFolder_)) << (present ? "failing file manager" : "no file manager");
    }
}

TEST_F(Workspace, OpensURLsAndFoldersInTheDefaultApplications) {
    gtk::GtkWorkspace workspace;
    workspace.openURL("orvane-test:hello");
    EXPECT_TRUE(opened("orvane-test:hello"));
    workspace.openFolder(dataFolder_);
    EXPECT_TRUE(opened(dataFolder_));
}

}  // namespace
}  // namespace orvane::test_support
