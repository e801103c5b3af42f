#pragma once

#include <cstdio>
#include <cstdlib>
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

}  // namespace orvane::test_support
