#pragma once

#include "platform/attributed_text.h"

namespace orvane {

// The About panel's credits, built anew on each call: four centred lines in the 11-point system
// font, the website's host name linking to the website, the others in the secondary label colour.
platform::AttributedText creditText();

}  // namespace orvane
