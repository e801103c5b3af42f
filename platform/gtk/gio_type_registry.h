#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/type_registry.h"

namespace orvane::gtk {

// The desktop's type registry: GIO's content types, which on Linux are shared-mime-info's
// MIME types, looked up by file name.
class GioTypeRegistry final : public platform::TypeRegistry {
public:
    std::optional<std::string> preferredMimeType(std::string_view extension) const override;
};

}  // namespace orvane::gtk
