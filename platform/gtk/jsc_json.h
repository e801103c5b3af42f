#pragma once

#include <optional>

#include <jsc/jsc.h>
#include <nlohmann/json.hpp>

#include "platform/bridge_values.h"
#include "platform/gtk/gobject_ptr.h"

namespace orvane::gtk {

// Page values to bridge values. A number that is a whole number within +-2^53 becomes a json
// integer, any other number a double; NaN and the infinities become null, like JSON.stringify.
// undefined becomes null, except as an object member, which is left out. Functions and symbols
// become null; other objects (dates, maps, typed arrays) give their enumerable properties.
// A value nested deeper than kMaxJsonDepth (a cyclic one, say) or of more than kMaxJsonNodes
// values in all, counting each shared sub-object every time it is reached, gives none: no
// message of the bridge comes near either, and the conversion stops as soon as one is passed.
std::optional<nlohmann::json> jsonFromJSCValue(JSCValue* value);

// A bridge message: converted as above, and refused, before any of its texts is copied, when
// one is past its action's limit (platform::textLimitOfAction).
platform::ConvertedMessage messageFromJSCValue(JSCValue* value);

// Bridge values to page values in `context`: every json number becomes a page number.
GObjectPtr<JSCValue> jscValueFromJson(JSCContext* context, const nlohmann::json& json);

using platform::kMaxJsonDepth;
using platform::kMaxJsonNodes;

}  // namespace orvane::gtk
