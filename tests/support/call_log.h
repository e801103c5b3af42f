#pragma once

#include <string>
#include <vector>

namespace orvane::test_support {

// The calls that fakes receive, in order, so that a test can check what happened when.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
    void clear() { calls.clear(); }
};

}  // namespace orvane::test_support
