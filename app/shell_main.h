#pragma once

#include "platform/platform.h"

namespace orvane {

// What every platform's entry does once it has made its platform: check that the resources are
// there, give the store its environment, and run the application with the shell's delegate.
// Returns the process's exit status.
int runShell(platform::Platform& platform);

}  // namespace orvane
