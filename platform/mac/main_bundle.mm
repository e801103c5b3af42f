#import "platform/mac/main_bundle.h"

#import <Foundation/Foundation.h>

#include <cstring>
#include <system_error>

#import "platform/mac/foundation_values.h"

namespace orvane::mac {

namespace {

// A property list is as deep as its author made it; the bundle's own is shallow.
constexpr int kMaxDepth = 64;

nlohmann::json numberValue(NSNumber* number) {
    const char* type = number.objCType;
    // Property-list booleans are NSNumbers of type char.
    if (std::strcmp(type, "c") == 0 || std::strcmp(type, "B") == 0) return static_cast<bool>(number.boolValue);
    if (std::strcmp(type, "f") == 0 || std::strcmp(type, "d") == 0) return number.doubleValue;
    if (type[0] != '\0' && std::strchr("CSILQ", type[0]) != nullptr) return number.unsignedLongLongValue;
    return number.longLongValue;
}

nlohmann::json jsonValue(id value, int depth) {
    if (depth > kMaxDepth) return nullptr;
    if ([value isKindOfClass:[NSString class]]) return stdString(static_cast<NSString*>(value));
    if ([value isKindOfClass:[NSNumber class]]) return numberValue(static_cast<NSNumber*>(value));
    if ([value isKindOfClass:[NSArray class]]) {
        nlohmann::json array = nlohmann::json::array();
        for (id element in static_cast<NSArray*>(value)) array.push_back(jsonValue(element, depth + 1));
        return array;
    }
    if ([value isKindOfClass:[NSDictionary class]]) {
        auto* dictionary = static_cast<NSDictionary*>(value);
        nlohmann::json object = nlohmann::json::object();
        for (id key in dictionary) {
            if (![key isKindOfClass:[NSString class]]) continue;
            id element = [dictionary objectForKey:key];
            if (element) object[stdString(static_cast<NSString*>(key))] = jsonValue(element, depth + 1);
        }
        return object;
    }
    return nullptr;
}

}  // namespace

std::optional<std::filesystem::path> mainBundleResourcesFolder() {
    auto folder = filePath([NSBundle mainBundle].resourceURL);
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error)) return std::nullopt;
    return folder;
}

nlohmann::json mainBundleInfoDictionary() {
    NSDictionary<NSString*, id>* info = [NSBundle mainBundle].infoDictionary;
    if (!info) return nullptr;
    return jsonValue(info, 0);
}

}  // namespace orvane::mac
