#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/type_registry.h"

namespace orvane::gtk {

// The desktop's type registry: GIO's content types, which on Linux are shared-mime-info's
// MIME types, looked up by file name. Answers are kept per extension: GIO takes locks and
// walks its glob lists on every lookup, which would cost more than serving a small file.
class GioTypeRegistry final : public platform::TypeRegistry {
public:
    std::optional<std::string> preferredMimeType(std::string_view extension) const override;

private:
    static constexpr size_t kMaxKeptAnswers = 256;

    mutable std::mutex mutex_;
    mutable std::map<std::string, std::optional<std::string>, std::less<>> answers_;
};

}  // namespace orvane::gtk
