#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/bridge_values.h"

namespace orvane::mac {

using platform::kMaxJsonDepth;
using platform::kMaxJsonNodes;

// The Foundation values WebKit makes of a page value, to bridge values. Booleans (CFBoolean)
// become json booleans; a number that is a whole number within +-2^53 becomes a json integer,
// any other number a double, and NaN and the infinities null, like JSON.stringify. nil (the
// page's undefined) and NSNull become null; a dictionary's members under keys that are not text
// are left out; values of any other class (dates) become null. A value nested deeper than
// kMaxJsonDepth or of more than kMaxJsonNodes values in all, counting a shared sub-object each
// time it is reached, gives none; the conversion stops as soon as one is passed.
std::optional<nlohmann::json> jsonFromFoundation(id value);

// A bridge message: converted as above, and refused when one of its texts is past its action's
// limit (platform::textLimitOfAction). WebKit has made the texts Foundation strings by then; the
// limit keeps their copy into the core's text, and what follows it, bounded.
platform::ConvertedMessage messageFromFoundation(id value);

// Bridge values to Foundation values for a reply or a script's argument: null becomes NSNull,
// numbers NSNumber, text NSString (text that is not UTF-8 becomes empty), arrays NSArray,
// objects NSDictionary, binary values arrays of byte numbers. Never nil.
id foundationFromJson(const nlohmann::json& json);

}  // namespace orvane::mac
