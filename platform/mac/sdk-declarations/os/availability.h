#pragma once

// The availability macros of <os/availability.h>, for the one platform these declarations cover:
// API_AVAILABLE(macos(11.0)) becomes clang's availability attribute for macOS. clang checks it only
// when it compiles for an Apple target; here it records what Apple's documentation says.
// https://developer.apple.com/documentation/swift/marking-api-availability-in-objective-c

#define ORVANE_SDK_INTRODUCED_macos(version) __attribute__((availability(macos, introduced = version)))
#define ORVANE_SDK_DEPRECATED_macos(introducedIn, deprecatedIn) \
    __attribute__((availability(macos, introduced = introducedIn, deprecated = deprecatedIn)))

#define API_AVAILABLE(platform) ORVANE_SDK_INTRODUCED_##platform
#define API_DEPRECATED(message, platform) ORVANE_SDK_DEPRECATED_##platform
