#include "store/snapshot_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/unit/store/store_test_support.h"

namespace orvane::test_support {
namespace {

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(SnapshotNameTest, IsTheLocalTimestampASpaceTheCleanedReasonAndJson) {
    TimeZoneOverride zone("XST-2");  // two hours east of UTC, no summer time
    const double at = utcSeconds(2031, 7, 4, 7, 5, 3);
    EXPECT_EQ(snapshotFileName(at, "before import/restore"), "2031-07-04 09-05-03 before import-restore.json");
    EXPECT_EQ(snapshotFileName(at + 0.999, ""), "2031-07-04 09-05-03 .json");
    EXPECT_EQ(snapshotFileName(at, "snapshot"), "2031-07-04 09-05-03 snapshot.json");
    EXPECT_EQ(snapshotFileName(at, "snapshot", 2), "2031-07-04 09-05-03 snapshot~02.json");
    EXPECT_EQ(snapshotFileName(at, "", 99), "2031-07-04 09-05-03 ~99.json");
    EXPECT_LE(snapshotFileName(at, std::string(300, 'x'), 99).size(), 255u);
}

TEST(SnapshotNameTest, TimestampsArePaddedAndUseA24HourClock) {
    TimeZoneOverride zone("UTC0");
    EXPECT_EQ(snapshotTimestamp(utcSeconds(2031, 12, 31, 23, 59, 59)), "2031-12-31 23-59-59");
    EXPECT_EQ(snapshotTimestamp(utcSeconds(987, 1, 2, 3, 4, 5)), "0987-01-02 03-04-05");
    EXPECT_EQ(snapshotTimestamp(-0.5), "1969-12-31 23-59-59");
}

TEST(SnapshotNameTest, TheReasonLosesSlashesControlsAndWhatLiesBeyondFortyCharactersOrTheNamesByteLimit) {
    const std::string family = utf8(0x1F468) + utf8(0x200D) + utf8(0x1F469) + utf8(0x200D) + utf8(0x1F467);
    const std::string flag = utf8(0x1F1F3) + utf8(0x1F1FF);
    const std::string accented = "e" + utf8(0x0301);
    struct Case {
        std::string reason;
        std::string cleaned;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"a/b//c/", "a-b--c-"},
        {" dots... and, punctuation!? ", " dots... and, punctuation!? "},
        {"\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4 \xE5\xAF\xBC\xE5\x85\xA5", "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4 \xE5\xAF\xBC\xE5\x85\xA5"},
        {repeat("abcde", 9), repeat("abcde", 8)},  // 45 characters
        {repeat("x", 40), repeat("x", 40)},
        {repeat(accented, 41), repeat(accented, 40)},
        {repeat(family, 45), repeat(family, 12)},  // 18 bytes each: 12 fit in the name's 255 bytes
        {repeat(flag, 41), repeat(flag, 28)},      // 8 bytes each
        {"e" + repeat(utf8(0x0301), 300), ""},     // one character of 601 bytes cannot fit at all
        {repeat("/", 50), repeat("-", 40)},
        {"\r\n" + repeat("y", 40), "--" + repeat("y", 38)},
        {std::string("a\0b\tc\x1b[31m\x7f", 11), "a-b-c-[31m-"},
        // Bidirectional controls would show the name other than it is; C1 controls are controls too.
        {utf8(0x202E) + "gpj.csv", "-gpj.csv"},
        {"a" + utf8(0x200E) + utf8(0x200F) + utf8(0x061C) + "b", "a---b"},
        {utf8(0x202A) + utf8(0x202D) + utf8(0x2066) + utf8(0x2069) + "c", "----c"},
        {"x\xC2\x85y\xC2\x9F", "x-y-"},
        // Their neighbours stay: U+2010 (a hyphen), U+2065 (unassigned), U+00A0.
        {utf8(0x2010) + utf8(0x2065) + utf8(0x00A0), utf8(0x2010) + utf8(0x2065) + utf8(0x00A0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanSnapshotReason(c.reason), c.cleaned) << c.reason;
        EXPECT_LE(snapshotFileName(0, c.reason).size(), 255u) << c.reason;
    }
}

// Each line of the Unicode consortium's test file is a sequence of code points with "÷" where
// a cluster ends and "×" where it does not. Cutting after n clusters must end at the n-th "÷".
TEST(SnapshotNameTest, CutsAtTheClusterBoundariesOfTheUnicodeGraphemeBreakTests) {
    const char* path = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";
    std::ifstream file(path);
    if (!file) GTEST_SKIP() << path << " is missing (Debian package unicode-data)";

    int lines = 0;
    for (std::string line; std::getline(file, line);) {
        line.resize(std::min(line.size(), line.find('#')));
        if (line.find("\xC3\xB7") == std::string::npos) continue;
        std::istringstream tokens(line);
        std::string text;
        std::vector<std::string> prefixes;  // the text up to each cluster boundary
        for (std::string token; tokens >> token;) {
            if (token == "\xC3\xB7") {
                if (!text.empty()) prefixes.push_back(text);
            } else if (token != "\xC3\x97") {
                text += utf8(static_cast<char32_t>(std::stoul(token, nullptr, 16)));
            }
        }
        ++lines;
        for (std::size_t n = 1; n <= prefixes.size() + 1; ++n) {
            const std::string& expected = n <= prefixes.size() ? prefixes[n - 1] : text;
            ASSERT_EQ(firstGraphemeClusters(text, n), expected) << "line: " << line << " n=" << n;
        }
        EXPECT_EQ(firstGraphemeClusters(text, 0), "");
    }
    EXPECT_GT(lines, 500);
}

}  // namespace
}  // namespace orvane::test_support
