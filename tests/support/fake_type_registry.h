/*
 * Answers MIME type lookups from a small in-memory map, so the result does not depend on the
 * machine the tests run on.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/type_registry.h"

namespace orvane::test_support {

// A fixed extension table standing in for the platform's registry. Extensions match exactly.
struct FakeTypeRegistry : platform::TypeRegistry {
    // The transparent comparator std::less<> lets find take a string_view directly, without
    // building a std::string for the lookup.
    std::map<std::string, std::string, std::less<>> types = {
        {"html", "text/html"},       {"css", "text/css"},   {"js", "application/javascript"},
        {"json", "application/json"}, {"png", "image/png"}, {"svg", "image/svg+xml"},
        {"txt", "text/plain"},
    };

    std::optional<std::string> preferredMimeType(std::string_view extension) const override {
        const auto found = types.find(extension);
        // An extension the table lacks, such as "HTML" in capitals or ".html" with its dot, gives
        // nullopt, not a default type.
        if (found == types.end()) return std::nullopt;
        return found->second;
    }
};

}  // namespace orvane::test_support
