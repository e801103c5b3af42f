#include "platform/gtk/documents_folder.h"

#include <system_error>

#include <glib.h>

namespace orvane::gtk {

std::filesystem::path documentsFolder() {
    std::error_code error;
    if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) {
        if (std::filesystem::is_directory(documents, error)) return documents;
    }
    return g_get_home_dir();
}

}  // namespace orvane::gtk
