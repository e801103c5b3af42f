#import <Foundation/Foundation.h>

#include <cstdio>

#include "app/app_delegate.h"
#include "platform/mac/mac_platform.h"
#include "store/farm_store.h"

// The macOS entry: the AppKit platform wired to the core, the shared application run. The
// arguments are not used.
int main() {
    @autoreleasepool {
        orvane::mac::MacPlatform platform;
        if (!platform.resourcesFolder()) {
            std::fprintf(stderr, "Orvane Ploverly cannot find its resources folder; reinstall the application.\n");
            return 1;
        }
        orvane::FarmStore::provideSharedEnvironment(platform.directories(), platform.clock(), platform.workspace());
        orvane::AppDelegate delegate(platform);
        return platform.application().run(delegate);
    }
}
