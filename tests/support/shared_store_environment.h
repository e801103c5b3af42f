#pragma once

#include <gtest/gtest.h>

#include "store/farm_store.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_workspace.h"
#include "tests/support/temporary_folder.h"

namespace orvane::test_support {

// For test programs whose code reaches FarmStore::shared(): the one store of the process lives
// in a temporary folder, never the user's. Register it once per program:
//   auto* const store = registerSharedStoreInTemporaryFolder();
class SharedStoreInTemporaryFolder : public ::testing::Environment {
public:
    void SetUp() override {
        directories.supportDirectories = {folder.path()};
        FarmStore::provideSharedEnvironment(directories, clock, workspace);
    }
    TemporaryFolder folder;
    FakeDirectories directories;
    FakeClock clock;
    FakeWorkspace workspace;
};

inline SharedStoreInTemporaryFolder* registerSharedStoreInTemporaryFolder() {
    return static_cast<SharedStoreInTemporaryFolder*>(
        ::testing::AddGlobalTestEnvironment(new SharedStoreInTemporaryFolder));
}

}  // namespace orvane::test_support
