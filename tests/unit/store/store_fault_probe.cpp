// Saves one farm document through a FarmStore in a process of its own, so that fault tests can
// run the save under fiu-run (failing system calls) or as another user.
//
//   store_fault_probe <application-support folder> <file holding the text>
//
// Prints the failure's description, if any; exits 0 when saved, 1 when the save failed, 2 on misuse.
#include <iostream>

#include "store/farm_store.h"
#include "store/whole_file.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_workspace.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: store_fault_probe <application-support folder> <text file>\n";
        return 2;
    }
    const std::optional<std::string> text = orvane::readWholeFile(argv[2]);
    if (!text) {
        std::cerr << "cannot read " << argv[2] << "\n";
        return 2;
    }

    orvane::test_support::FakeDirectories directories;
    directories.supportDirectories = {argv[1]};
    orvane::test_support::FakeClock clock(1'900'000'000.0);
    orvane::test_support::FakeWorkspace workspace;
    orvane::FarmStore store(directories, clock, workspace);
    if (auto failure = store.persist(*text)) {
        std::cout << failure->reason << "\n";
        return 1;
    }
    return 0;
}
