#pragma once

#include <cstdio>
#include <string>

namespace orvane::test_support {

// The standard output of a shell command.
inline std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
        ::pclose(pipe);
    }
    return output;
}

}  // namespace orvane::test_support
