#include "platform/gtk/gtk_folder_watcher.h"

#include <gio/gio.h>

#include <system_error>
#include <utility>
#include <vector>

#include "platform/gtk/gobject_ptr.h"

namespace orvane::gtk {
namespace {

class GioFolderWatch : public platform::FolderWatch {
public:
    GioFolderWatch(std::filesystem::path folder, std::function<void()> changed)
        : folder_(std::move(folder)), changed_(std::move(changed)) {
        top_ = monitor(folder_);
        watchFoldersInside();
    }
    ~GioFolderWatch() override {
        for (auto& m : inside_) disconnect(m);
        disconnect(top_);
    }
    GioFolderWatch(const GioFolderWatch&) = delete;
    GioFolderWatch& operator=(const GioFolderWatch&) = delete;

    bool watching() const { return static_cast<bool>(top_); }

private:
    GObjectPtr<GFileMonitor> monitor(const std::filesystem::path& path) {
        GObjectPtr<GFile> file = GObjectPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
        auto m = GObjectPtr<GFileMonitor>::adopt(
            g_file_monitor_directory(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
        if (m) g_signal_connect(m.get(), "changed", G_CALLBACK(onChanged), this);
        return m;
    }

    void disconnect(GObjectPtr<GFileMonitor>& m) {
        if (!m) return;
        g_signal_handlers_disconnect_by_data(m.get(), this);
        g_file_monitor_cancel(m.get());
        m.reset();
    }

    // Links are not followed: a computer's folder is a plain folder of the shared one.
    void watchFoldersInside() {
        for (auto& m : inside_) disconnect(m);
        inside_.clear();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
            std::error_code kindError;
            if (entry.is_symlink(kindError) || !entry.is_directory(kindError)) continue;
            if (auto m = monitor(entry.path())) inside_.push_back(std::move(m));
        }
    }

    static void onChanged(GFileMonitor* source, GFile*, GFile*, GFileMonitorEvent, gpointer data) {
        auto* self = static_cast<GioFolderWatch*>(data);
        if (source == self->top_.get()) self->watchFoldersInside();
        if (self->changed_) self->changed_();
    }

    std::filesystem::path folder_;
    std::function<void()> changed_;
    GObjectPtr<GFileMonitor> top_;
    std::vector<GObjectPtr<GFileMonitor>> inside_;
};

}  // namespace

std::unique_ptr<platform::FolderWatch> GtkFolderWatcher::watch(const std::filesystem::path& folder,
                                                               std::function<void()> changed) {
    auto watch = std::make_unique<GioFolderWatch>(folder, std::move(changed));
    if (!watch->watching()) return nullptr;
    return watch;
}

}  // namespace orvane::gtk
