#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/support/test_files.h"

namespace orvane::test_support {

// The helpers a test's script in the farm application's page starts with (page_driver.js beside
// this header, found through ORVANE_PAGE_DRIVER).
inline const std::string& pageDriver() {
    static const std::string script = requiredTestFile(ORVANE_PAGE_DRIVER);
    return script;
}

// A file of the GUI tests' page scripts, in the page driver's folder.
inline std::filesystem::path besidePageDriver(const std::string& name) {
    return std::filesystem::path(ORVANE_PAGE_DRIVER).parent_path() / name;
}

// A test's own page script: a file beside page_driver.js (flock_page.js for flock_gui_test.cpp)
// declaring the functions that test runs in the page, where the linter reads them. Each run is
// the page driver, then the file, then a call of one of its functions.
class PageScript {
public:
    explicit PageScript(std::string file) : file_(std::move(file)) {}

    // The body that calls `function` with `args` (a JSON array of its arguments in order), for
    // inPage or pageText.
    std::string call(std::string_view function, const nlohmann::json& args = nlohmann::json::array()) const {
        return pageDriver() + "\n" + text() + "\nreturn " + std::string(function) + "(..." + args.dump() + ");";
    }

private:
    const std::string& text() const {
        if (text_.empty()) text_ = requiredTestFile(besidePageDriver(file_));
        return text_;
    }

    std::string file_;
    mutable std::string text_;
};

// The page's calendar day (local time) moved by `offset` days, as "YYYY-MM-DD".
inline std::string dayFromToday(int offset) {
    using namespace std::chrono;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const year_month_day today{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                               day{static_cast<unsigned>(local.tm_mday)}};
    const year_month_day moved{sys_days{today} + days{offset}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(moved.year()), static_cast<unsigned>(moved.month()),
                  static_cast<unsigned>(moved.day()));
    return text;
}

}  // namespace orvane::test_support
