#pragma once

#include <jsc/jsc.h>
#include <nlohmann/json.hpp>

#include "platform/gtk/gobject_ptr.h"

namespace orvane::gtk {

// Page values to bridge values. A number that is a whole number within +-2^53 becomes a json
// integer, any other number a double; NaN and the infinities become null, like JSON.stringify.
// undefined becomes null, except as an object member, which is left out. Functions and symbols
// become null; other objects (dates, maps, typed arrays) give their enumerable properties.
// Nesting deeper than kMaxJsonDepth (a cyclic value, say) is cut off with null.
nlohmann::json jsonFromJSCValue(JSCValue* value);

// Bridge values to page values in `context`: every json number becomes a page number.
GObjectPtr<JSCValue> jscValueFromJson(JSCContext* context, const nlohmann::json& json);

inline constexpr int kMaxJsonDepth = 256;

}  // namespace orvane::gtk
