#include "platform/gtk/pango_markup.h"

#include <cmath>

namespace orvane::gtk {

namespace {

// GTK's .dim-label opacity.
constexpr const char* kSecondaryLabelAlpha = "55%";

std::string escaped(std::string_view text) {
    gchar* escapedText = g_markup_escape_text(text.data(), static_cast<gssize>(text.size()));
    std::string result = escapedText;
    g_free(escapedText);
    return result;
}

std::string spanOpening(const platform::TextAttributes& attributes) {
    std::string span = "<span";
    if (attributes.font) {
        const long size = std::lround(attributes.font->pointSize * PANGO_SCALE);
        span += " size=\"" + std::to_string(size) + "\"";
    }
    if (attributes.foregroundColor == platform::SystemColor::SecondaryLabel) {
        span += std::string(" fgalpha=\"") + kSecondaryLabelAlpha + "\"";
    }
    return span + ">";
}

std::string runMarkup(std::string_view text, const platform::TextAttributes& attributes) {
    std::string markup = spanOpening(attributes) + escaped(text) + "</span>";
    if (attributes.link) markup = "<a href=\"" + escaped(*attributes.link) + "\">" + markup + "</a>";
    return markup;
}

}  // namespace

LabelMarkup labelMarkup(const platform::AttributedText& text) {
    LabelMarkup label;
    const std::string_view whole = text.text();
    for (const auto& run : text.runs()) label.markup += runMarkup(whole.substr(run.begin, run.length), run.attributes);
    if (!text.runs().empty() && text.runs().front().attributes.alignment == platform::TextAlignment::Center) {
        label.justification = GTK_JUSTIFY_CENTER;
    }
    return label;
}

}  // namespace orvane::gtk
