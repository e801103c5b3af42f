#pragma once

#import <AppKit/AppKit.h>

#include "platform/attributed_text.h"

namespace orvane::mac {

// The text with each run's attributes in AppKit's terms: the system font at its size, the
// theme's colour, a link, a paragraph alignment.
NSAttributedString* nsAttributedString(const platform::AttributedText& text);

}  // namespace orvane::mac
