/*
 * Checks how the version and build texts are read from the platform's info dictionary, and that
 * "4.1" and "1" are given when no text is found there.
 */
#include "app/app_info.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace orvane {
namespace {

using nlohmann::json;

TEST(AppInfo, ReadsTextValuesAndFallsBackOtherwise) {
    struct Case {
        const char* name;
        json dictionary;
        std::string version;
        std::string build;
    };
    // The two keys are judged separately. The number 4.2 is not turned into a text but replaced by
    // "4.1", while the build "9" beside it is kept. An empty text is still a text and is returned
    // as it is.
    const std::vector<Case> cases = {
        {"both given", {{"CFBundleShortVersionString", "4.3"}, {"CFBundleVersion", "87"}}, "4.3", "87"},
        {"a number for the version", {{"CFBundleShortVersionString", 4.2}, {"CFBundleVersion", "9"}}, "4.1", "9"},
        {"an empty build", {{"CFBundleShortVersionString", "4.1"}, {"CFBundleVersion", ""}}, "4.1", ""},
        {"keys missing", json::object(), "4.1", "1"},
        {"values that are no text", {{"CFBundleShortVersionString", nullptr}, {"CFBundleVersion", json::array()}},
         "4.1", "1"},
        {"no dictionary at all", nullptr, "4.1", "1"},
        {"a dictionary that is no object", json::array({"4.9"}), "4.1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::FakePlatform platform;
        platform.info = c.dictionary;
        EXPECT_EQ(AppInfo::version(platform), c.version);
        EXPECT_EQ(AppInfo::build(platform), c.build);
    }
}

TEST(AppInfo, ReadsTheDictionaryAnewEachTime) {
    test_support::FakePlatform platform;
    platform.info = {{"CFBundleShortVersionString", "4.1"}};
    EXPECT_EQ(AppInfo::version(platform), "4.1");
    // Changed on the same platform object, so a value remembered from the first call would show.
    platform.info["CFBundleShortVersionString"] = "4.2";
    EXPECT_EQ(AppInfo::version(platform), "4.2");
}

}  // namespace
}  // namespace orvane
