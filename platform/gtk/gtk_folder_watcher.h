#pragma once

#include "platform/folder_watch.h"

namespace orvane::gtk {

// GIO's file monitors on a folder and on each folder directly in it (a computer's files lie one
// level down); the folders in it are watched again whenever the folder itself changes.
class GtkFolderWatcher : public platform::FolderWatcher {
public:
    std::unique_ptr<platform::FolderWatch> watch(const std::filesystem::path& folder,
                                                 std::function<void()> changed) override;
};

}  // namespace orvane::gtk
