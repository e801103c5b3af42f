#import <Foundation/Foundation.h>

#include "app/shell_main.h"
#include "platform/mac/mac_platform.h"

// The macOS entry: the AppKit platform wired to the core and the shell run. The arguments are
// not used.
int main() {
    @autoreleasepool {
        orvane::mac::MacPlatform platform;
        return orvane::runShell(platform);
    }
}
