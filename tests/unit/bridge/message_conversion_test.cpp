#include "platform/bridge_values.h"

#include <cstddef>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orvane::platform {
namespace {

// Every backend's conversion goes through convertMessage; here a stand-in conversion offers one
// text of a given size to the budget, as a backend does before it copies a text.
TEST(ConvertMessage, HoldsTheTextsOfAnActionWithALimitToItAndRefusesTheMessageWhole) {
    struct Case {
        std::optional<std::string> action;
        std::size_t textBytes;
        std::optional<std::string> refusal;  // none: the message goes through
    };
    const Case cases[] = {
        {"draft", kMaxDraftTextBytes, std::nullopt},
        {"draft", kMaxDraftTextBytes + 1, "The \"draft\" message was refused: it carries a text of more than 1 MiB"},
        {"persistPart", kMaxDocumentPartTextBytes, std::nullopt},
        {"persistPart", kMaxDocumentPartTextBytes + 1,
         "The \"persistPart\" message was refused: it carries a text of more than 4 MiB"},
        {"persist", kMaxDocumentPartTextBytes * 4, std::nullopt},  // no limit of its own
        {std::nullopt, kMaxDocumentPartTextBytes * 4, std::nullopt},
    };
    for (const Case& c : cases) {
        ConversionBudget budget;
        const ConvertedMessage converted = convertMessage(c.action, budget, [&]() -> std::optional<nlohmann::json> {
            if (!budget.admitsTextOfBytes(c.textBytes)) return std::nullopt;
            return nlohmann::json{{"bytes", c.textBytes}};
        });
        const std::string what = c.action.value_or("(no action)") + " " + std::to_string(c.textBytes);
        if (c.refusal) {
            ASSERT_TRUE(converted.refusal.has_value()) << what;
            EXPECT_EQ(converted.refusal->reason, *c.refusal) << what;
            EXPECT_TRUE(converted.body.is_null()) << what;
        } else {
            EXPECT_FALSE(converted.refusal.has_value()) << what;
            EXPECT_EQ(converted.body, (nlohmann::json{{"bytes", c.textBytes}})) << what;
        }
    }
}

// A value past the conversion's own bounds arrives as nothing, which the bridge refuses as malformed.
TEST(ConvertMessage, AValuePastTheBoundsArrivesAsNullWithNoRefusal) {
    ConversionBudget budget;
    const ConvertedMessage converted =
        convertMessage(std::string("persist"), budget, []() -> std::optional<nlohmann::json> { return std::nullopt; });
    EXPECT_TRUE(converted.body.is_null());
    EXPECT_FALSE(converted.refusal.has_value());
}

}  // namespace
}  // namespace orvane::platform
