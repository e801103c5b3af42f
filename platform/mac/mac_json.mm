#include "platform/mac/mac_json.h"

#include <optional>
#include <string>

#import <CoreFoundation/CFNumber.h>
#import <Foundation/NSArray.h>
#import <Foundation/NSDictionary.h>
#import <Foundation/NSNull.h>
#import <Foundation/NSString.h>
#import <Foundation/NSValue.h>

#include "platform/mac/mac_text.h"

namespace orvane::mac {
namespace {

// WebKit hands a page's boolean over as the CFBoolean kind of NSNumber.
bool isBoolean(NSNumber* number) { return CFGetTypeID((__bridge CFTypeRef)number) == CFBooleanGetTypeID(); }

class BoundedConversion {
public:
    std::optional<nlohmann::json> run(id value) {
        nlohmann::json result = convert(value, 0);
        if (budget_.exceeded()) return std::nullopt;
        return result;
    }

    // A message: its action is read first, and the texts of an action with a limit are checked
    // against it before they are copied.
    platform::ConvertedMessage runMessage(id value) {
        return platform::convertMessage(actionOf(value), budget_, [&] { return run(value); });
    }

private:
    static std::optional<std::string> actionOf(id value) {
        if (![value isKindOfClass:[NSDictionary class]]) return std::nullopt;
        id action = [static_cast<NSDictionary*>(value) objectForKey:@"action"];
        if (![action isKindOfClass:[NSString class]]) return std::nullopt;
        NSString* name = action;
        if (name.length > platform::kMaxActionUnits) return std::nullopt;
        return utf8Text(name);
    }

    nlohmann::json textFrom(NSString* text) {
        if (!budget_.admitsTextOfUnits(text.length)) return nullptr;
        std::string copied = utf8Text(text);
        if (!budget_.admitsTextOfBytes(copied.size())) return nullptr;
        return copied;
    }

    nlohmann::json convert(id value, int depth) {
        if (!budget_.spend(depth) || !value) return nullptr;
        if ([value isKindOfClass:[NSNumber class]]) {
            NSNumber* number = value;
            if (isBoolean(number)) return static_cast<bool>(number.boolValue);
            return platform::bridgeNumber(number.doubleValue);
        }
        if ([value isKindOfClass:[NSString class]]) return textFrom(value);
        if ([value isKindOfClass:[NSArray class]]) return arrayFrom(value, depth);
        if ([value isKindOfClass:[NSDictionary class]]) return objectFrom(value, depth);
        return nullptr;  // NSNull, dates and anything else
    }

    nlohmann::json arrayFrom(NSArray* array, int depth) {
        auto result = nlohmann::json::array();
        for (id element in array) {
            if (budget_.exceeded()) break;
            result.push_back(convert(element, depth + 1));
        }
        return result;
    }

    nlohmann::json objectFrom(NSDictionary* dictionary, int depth) {
        auto result = nlohmann::json::object();
        for (id key in dictionary) {
            if (budget_.exceeded()) break;
            if (![key isKindOfClass:[NSString class]]) continue;
            result[utf8Text(key)] = convert([dictionary objectForKey:key], depth + 1);
        }
        return result;
    }

    platform::ConversionBudget budget_;
};

NSString* textFrom(const std::string& text) { return foundationString(text); }

NSArray* arrayFromBytes(const nlohmann::json::binary_t& bytes) {
    NSMutableArray* array = [[NSMutableArray alloc] initWithCapacity:bytes.size()];
    for (auto byte : bytes) [array addObject:[NSNumber numberWithLongLong:byte]];
    return array;
}

}  // namespace

std::optional<nlohmann::json> jsonFromFoundation(id value) { return BoundedConversion().run(value); }

platform::ConvertedMessage messageFromFoundation(id value) { return BoundedConversion().runMessage(value); }

id foundationFromJson(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        return [NSNumber numberWithBool:json.get<bool>()];
    case nlohmann::json::value_t::number_integer:
        return [NSNumber numberWithLongLong:json.get<std::int64_t>()];
    case nlohmann::json::value_t::number_unsigned:
        return [NSNumber numberWithUnsignedLongLong:json.get<std::uint64_t>()];
    case nlohmann::json::value_t::number_float:
        return [NSNumber numberWithDouble:json.get<double>()];
    case nlohmann::json::value_t::string:
        return textFrom(json.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: {
        NSMutableArray* array = [[NSMutableArray alloc] initWithCapacity:json.size()];
        for (const auto& element : json) [array addObject:foundationFromJson(element)];
        return array;
    }
    case nlohmann::json::value_t::object: {
        NSMutableDictionary* object = [[NSMutableDictionary alloc] initWithCapacity:json.size()];
        for (const auto& [name, member] : json.items()) [object setObject:foundationFromJson(member) forKey:textFrom(name)];
        return object;
    }
    case nlohmann::json::value_t::binary:
        return arrayFromBytes(json.get_binary());
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        break;
    }
    return [NSNull null];
}

}  // namespace orvane::mac
