#include "web/navigation_policy.h"

#include <gtest/gtest.h>

#include "platform/url_scheme.h"

namespace orvane {
namespace {

using platform::NavigationPolicy;
using platform::ResponsePolicy;

struct ActionRow {
    bool shouldPerformDownload;
    std::optional<std::string> url;
    NavigationPolicy policy;
    std::optional<std::string> openExternally;
};

TEST(NavigationPolicyTest, NavigationActionsFollowTheFirstMatchingRuleAndGoOutOnlyFromAGesture) {
    const std::vector<ActionRow> rows = {
        // A download is a download whatever its URL, even none.
        {true, "kestovar-farm://app/files/herd.csv", NavigationPolicy::Download, std::nullopt},
        {true, "https://example.com/report.pdf", NavigationPolicy::Download, std::nullopt},
        {true, std::nullopt, NavigationPolicy::Download, std::nullopt},
        {false, std::nullopt, NavigationPolicy::Cancel, std::nullopt},
        // In-view schemes, in any case.
        {false, "kestovar-farm://app/index.html", NavigationPolicy::Allow, std::nullopt},
        {false, "KESTOVAR-FARM://app/index.html", NavigationPolicy::Allow, std::nullopt},
        {false, "about:blank", NavigationPolicy::Allow, std::nullopt},
        {false, "About:srcdoc", NavigationPolicy::Allow, std::nullopt},
        {false, "blob:kestovar-farm://app/4e1c-9a", NavigationPolicy::Allow, std::nullopt},
        {false, "BLOB:kestovar-farm://app/4e1c-9a", NavigationPolicy::Allow, std::nullopt},
        {false, "data:text/html,<p>hi</p>", NavigationPolicy::Allow, std::nullopt},
        {false, "DaTa:text/plain,x", NavigationPolicy::Allow, std::nullopt},
        // External schemes: cancelled, and the URL goes out exactly as written.
        {false, "http://example.com/a?b=C#D", NavigationPolicy::Cancel, "http://example.com/a?b=C#D"},
        {false, "HTTPS://Example.COM/Path", NavigationPolicy::Cancel, "HTTPS://Example.COM/Path"},
        {false, "mailto:vet@example.com?subject=Lame%20ewe", NavigationPolicy::Cancel,
         "mailto:vet@example.com?subject=Lame%20ewe"},
        {false, "MailTo:vet@example.com", NavigationPolicy::Cancel, "MailTo:vet@example.com"},
        {false, "tel:+441234567890", NavigationPolicy::Cancel, "tel:+441234567890"},
        {false, "TEL:+441234567890", NavigationPolicy::Cancel, "TEL:+441234567890"},
        // Everything else: cancelled, nothing opened.
        {false, "file:///etc/passwd", NavigationPolicy::Cancel, std::nullopt},
        {false, "FILE:///home", NavigationPolicy::Cancel, std::nullopt},
        {false, "javascript:alert(1)", NavigationPolicy::Cancel, std::nullopt},
        {false, "ftp://example.com/", NavigationPolicy::Cancel, std::nullopt},
        {false, "httpsx://example.com/", NavigationPolicy::Cancel, std::nullopt},
        {false, "kestovar-farmx://app/", NavigationPolicy::Cancel, std::nullopt},
        {false, "sms:+441234567890", NavigationPolicy::Cancel, std::nullopt},
        {false, "", NavigationPolicy::Cancel, std::nullopt},
        {false, "//example.com/no-scheme", NavigationPolicy::Cancel, std::nullopt},
        {false, "index.html", NavigationPolicy::Cancel, std::nullopt},
        {false, " https://example.com/", NavigationPolicy::Cancel, std::nullopt},
    };
    for (const auto& row : rows) {
        // As the person's click asks; without one the view decides the same and opens nothing.
        const std::string label = (row.url ? *row.url : "<no URL>") + (row.shouldPerformDownload ? " (download)" : "");
        const NavigationDecision clicked = decideNavigationAction({row.shouldPerformDownload, row.url, true});
        EXPECT_EQ(clicked.policy, row.policy) << label;
        EXPECT_EQ(clicked.openExternally, row.openExternally) << label;
        EXPECT_EQ(clicked.refusedWithoutGesture, std::nullopt) << label;
        const NavigationDecision scripted = decideNavigationAction({row.shouldPerformDownload, row.url, false});
        EXPECT_EQ(scripted.policy, row.policy) << label;
        EXPECT_EQ(scripted.openExternally, std::nullopt) << label;
        EXPECT_EQ(scripted.refusedWithoutGesture, row.openExternally) << label;
    }
}

TEST(NavigationPolicyTest, ResponsesTheViewCannotShowBecomeDownloads) {
    EXPECT_EQ(decideNavigationResponse({true, "kestovar-farm://app/index.html"}), ResponsePolicy::Allow);
    EXPECT_EQ(decideNavigationResponse({true, std::nullopt}), ResponsePolicy::Allow);
    EXPECT_EQ(decideNavigationResponse({false, "kestovar-farm://app/backup.zip"}), ResponsePolicy::Download);
    EXPECT_EQ(decideNavigationResponse({false, std::nullopt}), ResponsePolicy::Download);
}

TEST(NavigationPolicyTest, NewWindowsOpenOnlyWebAndMailAddressesExternallyAndOnlyFromAGesture) {
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> rows = {
        {"https://example.com/help", "https://example.com/help"},
        {"HTTP://Example.com/A", "HTTP://Example.com/A"},
        {"mailto:vet@example.com", "mailto:vet@example.com"},
        {"Mailto:vet@example.com", "Mailto:vet@example.com"},
        {"tel:+441234567890", std::nullopt},
        {"about:blank", std::nullopt},
        {"kestovar-farm://app/index.html", std::nullopt},
        {"blob:kestovar-farm://app/4e1c", std::nullopt},
        {"data:text/html,x", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [url, expected] : rows) {
        const NavigationDecision clicked = decideNewWindow({url, true});
        EXPECT_EQ(clicked.policy, NavigationPolicy::Cancel);
        EXPECT_EQ(clicked.openExternally, expected) << url.value_or("<no URL>");
        const NavigationDecision scripted = decideNewWindow({url, false});
        EXPECT_EQ(scripted.openExternally, std::nullopt) << url.value_or("<no URL>");
        EXPECT_EQ(scripted.refusedWithoutGesture, expected) << url.value_or("<no URL>");
    }
}

TEST(UrlSchemeTest, SchemeIsTheLeadingRfc3986SchemeInLowerCase) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"https://example.com", "https"},
        {"HTTPS://example.com", "https"},
        {"Kestovar-Farm://app/", "kestovar-farm"},
        {"web+farm:x", "web+farm"},
        {"a.b-c+d9:rest", "a.b-c+d9"},
        {"z:", "z"},
        {"about:blank", "about"},
        {"", ""},
        {":nothing", ""},
        {"9p://host", ""},   // must begin with a letter
        {"+x:y", ""},
        {"no scheme here", ""},
        {"path/with:colon", ""},  // a "/" before the ":" ends any scheme
        {"ht tp://x", ""},
        {"https", ""},        // no ":"
        {"\xC3\xA9t\xC3\xA9:x", ""},
    };
    for (const auto& [url, scheme] : rows) EXPECT_EQ(lowerCaseScheme(url), scheme) << url;
}

}  // namespace
}  // namespace orvane
