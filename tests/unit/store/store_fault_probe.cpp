// Saves one farm document through a FarmStore in a process of its own, so that fault tests can
// run the save under fiu-run (failing system calls) or as another user.
//
//   store_fault_probe <application-support folder> <file holding the text>
//
// Prints the failure's description, if any; exits 0 when saved, 1 when the save failed, 2 on misuse.
#include <fstream>
#include <iostream>
#include <iterator>

#include "store/farm_store.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_directories.h"
#include "tests/fakes/fake_workspace.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: store_fault_probe <application-support folder> <text file>\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[2] << "\n";
        return 2;
    }
    std::string text(std::istreambuf_iterator<char>(in), {});

    orvane::fakes::FakeDirectories directories;
    directories.supportDirectories = {argv[1]};
    orvane::fakes::FakeClock clock(1'900'000'000.0);
    orvane::fakes::FakeWorkspace workspace;
    orvane::FarmStore store(directories, clock, workspace);
    if (auto failure = store.persist(text)) {
        std::cout << *failure << "\n";
        return 1;
    }
    return 0;
}
