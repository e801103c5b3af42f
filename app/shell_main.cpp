/*
 * Refuses to start without resources, and otherwise sets up the shared store before the delegate
 * runs, since launching asks for that store at once.
 */
#include "app/shell_main.h"

#include <cstdio>

#include "app/app_delegate.h"
#include "platform/app_identity.h"
#include "store/farm_store.h"

namespace orvane {

int runShell(platform::Platform& platform) {
    if (!platform.resourcesFolder()) {
        std::fprintf(stderr, "%s cannot find its resources folder; reinstall the application.\n",
                     identity::kApplicationName);
        return 1;
    }
    FarmStore::provideSharedEnvironment(platform.directories(), platform.clock(), platform.workspace());
    // Lives in this stack frame, so it outlasts the run loop that calls it.
    AppDelegate delegate(platform);
    return platform.application().run(delegate);
}

}  // namespace orvane
