// The time from SIGTERM to the end of the process when the page holds a save of 300 MB that it
// has not posted yet: the quit waits for the page's flush and for the write. A figure without a
// goal (the disk decides most of it), the median of three runs.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

#include "tests/e2e/app/app_process.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kPendingLargeSavePage = R"(<!doctype html><meta charset="utf-8"><title>large</title><script>
const post = (message) => window.webkit.messageHandlers.orvaneNative.postMessage(message);
const pending = 'x'.repeat(300 * 1024 * 1024);
window.kvFlushNow = () => post({action: 'persist', content: pending});
</script>)";

}  // namespace

int main() {
    std::vector<double> seconds;
    for (int run = 0; run < 3; ++run) {
        orvane::e2e::AppInstall install(ORVANE_APP_PATH, ORVANE_RESOURCES_PATH, kPendingLargeSavePage);
        orvane::e2e::AppProcess app(install);
        if (!orvane::e2e::eventually([] { return orvane::e2e::countWindowsTitled("Orvane Ploverly") == 1; }, 60s)) {
            std::fprintf(stderr, "the app showed no window\n");
            return 1;
        }
        const auto signalled = Clock::now();
        app.signal(SIGTERM);
        if (app.waitForExit(120s) != 0) {
            std::fprintf(stderr, "the app did not exit cleanly\n");
            return 1;
        }
        seconds.push_back(std::chrono::duration<double>(Clock::now() - signalled).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("figure sigterm_to_exit_300MB_pending_seconds %.2f\n", seconds[1]);
    return 0;
}
