/*
 * Assembles the credits from runs of text in two styles, plain and link, and centres them once
 * every run has been added. Both addresses come from the build settings, so the text is the same
 * on each call.
 */
#include "app/credit_text.h"

#include <string>

#include "app/support_config.h"

namespace orvane {

platform::AttributedText creditText() {
    const platform::SystemFont font{11};
    platform::TextAttributes base;
    base.font = font;
    base.foregroundColor = platform::SystemColor::SecondaryLabel;
    // No colour of its own: the platform's link colour applies.
    platform::TextAttributes link;
    link.font = font;
    link.link = std::string(SupportConfig::websiteAddress());

    platform::AttributedText text;
    text.append("Your farm. Your records.\nPloverly by Kestovar \u00B7 Orvane\n", base);
    text.append(SupportConfig::websiteHostName(), link);
    text.append("\n" + std::string(SupportConfig::supportAddress()), base);
    text.setAlignment(platform::TextAlignment::Center);
    return text;
}

}  // namespace orvane
