#pragma once

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "store/farm_store.h"
#include "store/store_layout.h"
#include "store/whole_file.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_workspace.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_files.h"

namespace orvane::test_support {

namespace fs = std::filesystem;

// The names in a folder, one level, sorted for comparing; the lock file that every living
// store keeps in its data folder is left out (its own test looks at it).
inline std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename() != kLockFileName) names.insert(entry.path().filename().string());
    }
    return names;
}

// Sets the process's time zone for the length of a test.
class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneOverride() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};

// Seconds since 1970 of a UTC date and time.
inline double utcSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return static_cast<double>(::timegm(&parts));
}

// A store on a temporary application-support folder with a virtual clock.
struct StoreFixture {
    test_support::TemporaryFolder root;
    test_support::FakeDirectories directories;
    test_support::FakeClock clock{1'900'000'000.0};
    test_support::FakeWorkspace workspace;

    StoreFixture() {
        directories.supportDirectories = {root.path() / "share"};
        directories.home = root.path() / "home";
    }
    fs::path base() const { return root.path() / "share"; }
    fs::path dataFolder() const { return base() / "Orvane Ploverly"; }
    fs::path legacyFolder() const { return base() / "Kestovar Ploverly"; }
    FarmStore makeStore() { return FarmStore(directories, clock, workspace); }
};

}  // namespace orvane::test_support
