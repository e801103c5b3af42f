#pragma once

#include <cstdio>
#include <fstream>
#include <string>

// What a benchmarked process prints when its first navigation has finished: its resident memory.
inline void reportFirstLoad() {
    std::ifstream status("/proc/self/status");
    long residentKiB = -1;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) residentKiB = std::stol(line.substr(6));
    std::printf("first-load rss-kib %ld\n", residentKiB);
    std::fflush(stdout);
}
