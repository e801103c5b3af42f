#include "platform/gtk/jsc_json.h"

#include <memory>
#include <optional>
#include <string>

namespace orvane::gtk {
namespace {

// Through GBytes rather than a C string, so that a text holding a NUL character arrives whole.
std::string textOf(JSCValue* value) {
    GBytes* bytes = jsc_value_to_string_as_bytes(value);
    if (!bytes) return {};
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string text(data ? data : "", size);
    g_bytes_unref(bytes);
    return text;
}

GObjectPtr<JSCValue> pageText(JSCContext* context, const std::string& text) {
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string_from_bytes(context, bytes));
    g_bytes_unref(bytes);
    return value;
}

// Converts one page value, counting what it takes: page values may share sub-objects, which a
// conversion expands, so a small message can stand for an enormous tree.
class BoundedConversion {
public:
    std::optional<nlohmann::json> run(JSCValue* value) {
        nlohmann::json result = convert(value, 0);
        if (budget_.exceeded()) return std::nullopt;
        return result;
    }

private:
    nlohmann::json convert(JSCValue* value, int depth) {
        if (!value || !budget_.spend(depth)) return nullptr;
        if (jsc_value_is_undefined(value) || jsc_value_is_null(value)) return nullptr;
        if (jsc_value_is_boolean(value)) return static_cast<bool>(jsc_value_to_boolean(value));
        if (jsc_value_is_number(value)) return platform::bridgeNumber(jsc_value_to_double(value));
        if (jsc_value_is_string(value)) return textOf(value);
        if (jsc_value_is_function(value)) return nullptr;
        if (jsc_value_is_array(value)) return arrayFrom(value, depth);
        if (jsc_value_is_object(value)) return objectFrom(value, depth);
        return nullptr;  // symbols, big integers
    }

    nlohmann::json arrayFrom(JSCValue* value, int depth) {
        auto array = nlohmann::json::array();
        auto length = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(value, "length"));
        const double count = length ? jsc_value_to_double(length.get()) : 0;
        for (unsigned index = 0; index < count && !budget_.exceeded(); ++index) {
            auto element = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property_at_index(value, index));
            array.push_back(convert(element.get(), depth + 1));
        }
        return array;
    }

    nlohmann::json objectFrom(JSCValue* value, int depth) {
        auto object = nlohmann::json::object();
        char** names = jsc_value_object_enumerate_properties(value);
        for (char** name = names; name && *name && !budget_.exceeded(); ++name) {
            auto member = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(value, *name));
            if (!member || jsc_value_is_undefined(member.get())) continue;
            object[*name] = convert(member.get(), depth + 1);
        }
        g_strfreev(names);
        return object;
    }

    platform::ConversionBudget budget_;
};

}  // namespace

std::optional<nlohmann::json> jsonFromJSCValue(JSCValue* value) { return BoundedConversion().run(value); }

GObjectPtr<JSCValue> jscValueFromJson(JSCContext* context, const nlohmann::json& json) {
    using Ptr = GObjectPtr<JSCValue>;
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return Ptr::adopt(jsc_value_new_null(context));
    case nlohmann::json::value_t::boolean:
        return Ptr::adopt(jsc_value_new_boolean(context, json.get<bool>()));
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return Ptr::adopt(jsc_value_new_number(context, json.get<double>()));
    case nlohmann::json::value_t::string:
        return pageText(context, json.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: {
        auto array = Ptr::adopt(jsc_value_new_array(context, G_TYPE_NONE));
        unsigned index = 0;
        for (const auto& element : json)
            jsc_value_object_set_property_at_index(array.get(), index++, jscValueFromJson(context, element).get());
        return array;
    }
    case nlohmann::json::value_t::object: {
        auto object = Ptr::adopt(jsc_value_new_object(context, nullptr, nullptr));
        for (const auto& [name, member] : json.items())
            jsc_value_object_set_property(object.get(), name.c_str(), jscValueFromJson(context, member).get());
        return object;
    }
    case nlohmann::json::value_t::binary: {
        auto array = Ptr::adopt(jsc_value_new_array(context, G_TYPE_NONE));
        unsigned index = 0;
        for (auto byte : json.get_binary())
            jsc_value_object_set_property_at_index(array.get(), index++,
                                                   Ptr::adopt(jsc_value_new_number(context, byte)).get());
        return array;
    }
    case nlohmann::json::value_t::discarded:
        break;
    }
    return Ptr::adopt(jsc_value_new_undefined(context));
}

}  // namespace orvane::gtk
