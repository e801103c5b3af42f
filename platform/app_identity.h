#pragma once

#include <string_view>

#include "platform/geometry.h"

// Not an interface of the seam: what names and dresses this application, in one place for every
// layer and backend (the seam's folder is the one all of them may include).
namespace orvane::identity {

// The name shown as the window's title, in the menus, the About panel, the page's dialogs and
// the support e-mail, and the name of the data folder.
inline constexpr const char* kApplicationName = "Orvane Ploverly";

// Why the application holds the end of the desktop session: shown by the desktop beside the
// application while the quit path writes out what the page holds.
inline constexpr const char* kQuitHoldReason = "Saving the farm's records";

// The private URL scheme the page is served under. A protocol value: the page's addresses and
// the stored documents' links depend on it.
inline constexpr const char* kScheme = "kestovar-farm";

// Whether `url` is an address under the scheme: for the addresses written out in full.
constexpr bool isUnderScheme(std::string_view url) {
    const std::string_view scheme = kScheme;
    return url.starts_with(scheme) && url.substr(scheme.size()).starts_with("://");
}

// The main window's content when no frame is remembered, and the least it can be made.
inline constexpr platform::Size kMainWindowSize{1320, 860};
inline constexpr platform::Size kMainWindowMinimumSize{900, 600};

// The colour the window and the web view show before the page paints (the page's own ink).
inline constexpr platform::Color kWindowBackground{0.114, 0.137, 0.153, 1.0};

}  // namespace orvane::identity
