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

// A text's length in UTF-16 units, read without copying the text, which for a text of hundreds of
// megabytes would hold the main thread for seconds. JavaScriptCore's GLib interface has no call
// for it, so a function made once in the text's context reads it (a string's length cannot be
// redefined by the page). None when it cannot be read.
std::optional<double> textLength(JSCValue* text) {
    constexpr const char* kKey = "orvane-text-length";
    JSCContext* context = jsc_value_get_context(text);
    auto* length = static_cast<JSCValue*>(g_object_get_data(G_OBJECT(context), kKey));
    if (!length) {
        length = jsc_context_evaluate(context, "(text) => text.length", -1);
        if (!length || !jsc_value_is_function(length)) {
            if (length) g_object_unref(length);
            return std::nullopt;
        }
        g_object_set_data_full(G_OBJECT(context), kKey, length, g_object_unref);
    }
    auto result = GObjectPtr<JSCValue>::adopt(jsc_value_function_call(length, JSC_TYPE_VALUE, text, G_TYPE_NONE));
    if (!result || !jsc_value_is_number(result.get())) return std::nullopt;
    return jsc_value_to_double(result.get());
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

    // A message: its action is read first, and the texts of an action with a limit are checked
    // against it before they are copied.
    platform::ConvertedMessage runMessage(JSCValue* value) {
        return platform::convertMessage(actionOf(value), budget_, [&] { return run(value); });
    }

private:
    static std::optional<std::string> actionOf(JSCValue* value) {
        if (!value || !jsc_value_is_object(value)) return std::nullopt;
        auto action = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(value, "action"));
        if (!action || !jsc_value_is_string(action.get())) return std::nullopt;
        const std::optional<double> units = textLength(action.get());
        if (!units || *units > platform::kMaxActionUnits) return std::nullopt;
        return textOf(action.get());
    }

    nlohmann::json textFrom(JSCValue* value) {
        if (!budget_.limitsTexts()) return textOf(value);
        const std::optional<double> units = textLength(value);
        if (!units || !budget_.admitsTextOfUnits(static_cast<std::size_t>(*units))) return nullptr;
        std::string text = textOf(value);
        if (!budget_.admitsTextOfBytes(text.size())) return nullptr;
        return text;
    }

    nlohmann::json convert(JSCValue* value, int depth) {
        if (!value || !budget_.spend(depth)) return nullptr;
        if (jsc_value_is_undefined(value) || jsc_value_is_null(value)) return nullptr;
        if (jsc_value_is_boolean(value)) return static_cast<bool>(jsc_value_to_boolean(value));
        if (jsc_value_is_number(value)) return platform::bridgeNumber(jsc_value_to_double(value));
        if (jsc_value_is_string(value)) return textFrom(value);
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

platform::ConvertedMessage messageFromJSCValue(JSCValue* value) { return BoundedConversion().runMessage(value); }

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
