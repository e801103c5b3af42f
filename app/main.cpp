#include <cstdio>

#include "app/app_delegate.h"
#include "platform/gtk/gtk_platform.h"
#include "store/farm_store.h"

int main() {
    orvane::gtk::GtkPlatform platform;
    if (!platform.resourcesFolder()) {
        std::fprintf(stderr, "Orvane Ploverly cannot find its resources folder; reinstall the application.\n");
        return 1;
    }
    orvane::FarmStore::provideSharedEnvironment(platform.directories(), platform.clock(), platform.workspace());
    orvane::AppDelegate delegate(platform);
    return platform.application().run(delegate);
}
