/*
 * Checks the credits in two parts, the plain text and the runs that style it. The host name and
 * the support address are read from SupportConfig, so the tests fix the layout and not those two
 * strings. Run offsets count UTF-8 bytes, in which the middle dot takes two.
 */
#include "app/credit_text.h"

#include <gtest/gtest.h>

#include "app/support_config.h"

namespace orvane {
namespace {

using platform::SystemColor;
using platform::SystemFont;
using platform::TextAlignment;

TEST(CreditText, HoldsTheFourLinesWithoutATrailingLineFeed) {
    const std::string host(SupportConfig::websiteHostName());
    const std::string support(SupportConfig::supportAddress());
    EXPECT_EQ(creditText().text(),
              "Your farm. Your records.\nPloverly by Kestovar \xC2\xB7 Orvane\n" + host + "\n" + support);
}

TEST(CreditText, OnlyTheHostNameLinksAndEverythingIsCentredInTheElevenPointSystemFont) {
    const auto credits = creditText();
    const std::string& text = credits.text();
    const std::string host(SupportConfig::websiteHostName());
    // The line feeds on both sides match the host name only as a whole line, and the +1 steps over
    // the first of them. The two lines before it take 25 and 31 bytes, so the host begins at 56.
    const size_t hostBegin = text.find("\n" + host + "\n") + 1;

    const auto& runs = credits.runs();
    // The indices below need exactly three runs, so the test ends here on another count.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].begin, 0u);
    EXPECT_EQ(runs[0].length, hostBegin);
    EXPECT_EQ(runs[1].begin, hostBegin);
    EXPECT_EQ(runs[1].length, host.size());
    EXPECT_EQ(runs[2].begin, hostBegin + host.size());
    EXPECT_EQ(runs[2].begin + runs[2].length, text.size());

    for (const auto& run : runs) {
        EXPECT_EQ(run.attributes.font, SystemFont{11});
        EXPECT_EQ(run.attributes.alignment, TextAlignment::Center);
    }
    EXPECT_EQ(runs[0].attributes.foregroundColor, SystemColor::SecondaryLabel);
    EXPECT_EQ(runs[2].attributes.foregroundColor, SystemColor::SecondaryLabel);
    EXPECT_FALSE(runs[1].attributes.foregroundColor) << "the platform's link colour applies";
    EXPECT_EQ(runs[1].attributes.link, std::string(SupportConfig::websiteAddress()));
    EXPECT_FALSE(runs[0].attributes.link);
    EXPECT_FALSE(runs[2].attributes.link) << "the support address is plain text";
}

}  // namespace
}  // namespace orvane
