/*
 * Runs isValidUtf8 over a table of byte strings with the expected verdict for each, from
 * well-formed sequences of one to four bytes to the ways a sequence can be broken.
 */
#include "web/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(Utf8Test, AcceptsWellFormedTextAndRejectsEveryIllFormedKind) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    // Neighbours mark the limits: F4 8F BF BF is the last code point and F4 90 80 80 is just past
    // it.
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC", true},          // U+20AC
        {"\xF0\x9F\x90\x84", true},      // U+1F404
        {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
        {"\xC3", false},                 // cut short
        {"\xE2\x82", false},
        {"\x80", false},                 // lone continuation
        {"\xC0\xAF", false},             // overlong "/"
        {"\xE0\x80\xAF", false},
        {"\xF0\x80\x80\xAF", false},
        {"\xED\xA0\x80", false},         // surrogate
        {"\xF4\x90\x80\x80", false},     // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"\xC3\x28", false},             // continuation missing
    };
    for (const Case& c : cases) {
        // PrintToString escapes unprintable bytes, so a failing row can be read.
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace orvane
