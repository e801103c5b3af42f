#include "app/shell_main.h"
#include "platform/gtk/gtk_platform.h"

int main() {
    orvane::gtk::GtkPlatform platform;
    return orvane::runShell(platform);
}
