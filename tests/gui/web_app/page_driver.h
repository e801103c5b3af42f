#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "store/whole_file.h"

namespace orvane::test_support {

// The helpers a test's script in the farm application's page starts with (page_driver.js beside
// this header, found through ORVANE_PAGE_DRIVER): the test appends its own lines to them.
inline const std::string& pageDriver() {
    static const std::string script = [] {
        auto text = readWholeFile(ORVANE_PAGE_DRIVER);
        if (!text) {
            std::fprintf(stderr, "cannot read the page driver %s\n", ORVANE_PAGE_DRIVER);
            std::abort();
        }
        return std::move(*text);
    }();
    return script;
}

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
