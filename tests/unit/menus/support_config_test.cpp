/*
 * Checks the support mail from its parts to its delivery: the body with its version footer, the
 * encoded mailto link, and the single hand-over to the desktop. The fake platform supplies the
 * version, the build and the system name that the footer repeats.
 */
#include "app/support_config.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace orvane {
namespace {

TEST(SupportConfig, TheBodyIsTwoEmptyLinesAndTheFooter) {
    test_support::FakePlatform platform;
    platform.info = {{"CFBundleShortVersionString", "4.1"}, {"CFBundleVersion", "1"}};
    platform.osVersion = "Debian GNU/Linux 12 (bookworm), Linux 6.1.0";
    EXPECT_EQ(SupportConfig::body(platform),
              "\n\n----\nOrvane Ploverly 4.1 (build 1)\nDebian GNU/Linux 12 (bookworm), Linux 6.1.0");

    // The assignment replaces the whole object, so the version key is now absent and 4.1 comes
    // from the fallback. The build is present but empty, and it stays empty between its brackets.
    platform.info = {{"CFBundleVersion", ""}};
    EXPECT_EQ(SupportConfig::body(platform),
              "\n\n----\nOrvane Ploverly 4.1 (build )\nDebian GNU/Linux 12 (bookworm), Linux 6.1.0");
}

TEST(SupportConfig, TheLinkPutsTheAddressFirstThenTheSubjectThenTheBody) {
    const std::string link = SupportConfig::mailtoLink("Orvane Ploverly support", "\n\n----\nOrvane Ploverly 4.1 (build 1)");
    EXPECT_EQ(link, "mailto:" + std::string(SupportConfig::supportAddress()) +
                        "?subject=Orvane%20Ploverly%20support"
                        "&body=%0A%0A----%0AOrvane%20Ploverly%204.1%20%28build%201%29");
}

TEST(SupportConfig, QueryValuesEncodeEveryByteThatCouldChangeTheirMeaning) {
    // Left bare, "&", "=" or "#" would end or split a value, and "+" may be read as a space.
    // Letters beyond ASCII are encoded byte by byte in UTF-8, so "é" becomes %C3%A9.
    const std::string link = SupportConfig::mailtoLink("a+b&c=d#e%f/g?h", "caf\u00E9 \u00B7");
    const std::string query = link.substr(link.find('?'));
    EXPECT_EQ(query, "?subject=a%2Bb%26c%3Dd%23e%25f%2Fg%3Fh&body=caf%C3%A9%20%C2%B7");
}

TEST(SupportConfig, ContactHandsTheLinkToTheDesktopOnce) {
    test_support::FakePlatform platform;
    SupportConfig::contact(platform, "Orvane Ploverly support");
    ASSERT_EQ(platform.desktop.openedURLs.size(), 1u);
    EXPECT_EQ(platform.desktop.openedURLs[0],
              SupportConfig::mailtoLink("Orvane Ploverly support", SupportConfig::body(platform)));
}

TEST(SupportConfig, TheHostNameIsTheWebsiteAddressWithoutItsScheme) {
    EXPECT_EQ("https://" + std::string(SupportConfig::websiteHostName()), SupportConfig::websiteAddress());
}

}  // namespace
}  // namespace orvane
