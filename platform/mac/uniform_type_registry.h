#pragma once

#include "platform/type_registry.h"

namespace orvane::mac {

// The system's type registry through Uniform Type Identifiers: the type of data (conforming to
// public.data) that an extension names, and that type's preferred MIME type.
class UniformTypeRegistry final : public platform::TypeRegistry {
public:
    std::optional<std::string> preferredMimeType(std::string_view extension) const override;
};

}  // namespace orvane::mac
