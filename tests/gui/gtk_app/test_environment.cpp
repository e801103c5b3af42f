/*
 * Gives the test process its own XDG folders and a recording opener application, and deletes them
 * at exit. A static initialiser calls holder, which builds the environment once; get returns that
 * same instance, and openedURIs reads back what the opener has logged.
 */
#include "tests/gui/gtk_app/test_environment.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "tests/support/test_files.h"

namespace orvane::test_support {

namespace {

TestEnvironment makeEnvironment() {
    char pattern[] = "/tmp/orvane-gtk-app-XXXXXX";
    TestEnvironment environment;
    environment.root = mkdtemp(pattern);
    environment.stateHome = environment.root / "state";
    environment.dataHome = environment.root / "data";
    environment.openedLog = environment.root / "opened.log";
    const auto configHome = environment.root / "config";

    const auto opener = environment.root / "record-opened";
    // The script appends its first argument to the log as one line. The desktop entry passes it a
    // single URI through %u, and mimeapps.list makes that entry the default for folders and
    // orvane-test URLs.
    writeFile(opener, "#!/bin/sh\necho \"$1\" >> '" + environment.openedLog.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    writeFile(environment.dataHome / "applications" / "orvane-test-opener.desktop",
              "[Desktop Entry]\nType=Application\nName=Opener\nExec=" + opener.string() +
                  " %u\nMimeType=inode/directory;x-scheme-handler/orvane-test;\nNoDisplay=true\n");
    writeFile(configHome / "mimeapps.list",
              "[Default Applications]\ninode/directory=orvane-test-opener.desktop\n"
              "x-scheme-handler/orvane-test=orvane-test-opener.desktop\n");

    setenv("XDG_STATE_HOME", environment.stateHome.c_str(), 1);
    setenv("XDG_DATA_HOME", environment.dataHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    return environment;
}

struct RemovedAtExit {
    TestEnvironment environment = makeEnvironment();
    ~RemovedAtExit() {
        std::error_code ignored;
        std::filesystem::remove_all(environment.root, ignored);
    }
};

// The instance is built on the first call, whichever static initialiser makes it, so the order of
// initialisation between source files does not matter.
RemovedAtExit& holder() {
    static RemovedAtExit instance;
    return instance;
}

// Before main, so before any GLib call caches the folders.
[[maybe_unused]] const bool kEnvironmentReady = (holder(), true);

}  // namespace

const TestEnvironment& TestEnvironment::get() { return holder().environment; }

// A log that does not exist yet gives an empty list, so callers can poll before the opener has
// run.
std::vector<std::string> TestEnvironment::openedURIs() const {
    std::vector<std::string> uris;
    std::ifstream log(openedLog);
    for (std::string line; std::getline(log, line);) uris.push_back(line);
    return uris;
}

}  // namespace orvane::test_support
