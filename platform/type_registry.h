#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::platform {

// The platform's file-type registry.
struct TypeRegistry {
    // The preferred MIME type of the data type the platform associates with a file-name
    // extension (given without the dot); none when the extension is unknown.
    virtual std::optional<std::string> preferredMimeType(std::string_view extension) const = 0;
    virtual ~TypeRegistry() = default;
};

}  // namespace orvane::platform
