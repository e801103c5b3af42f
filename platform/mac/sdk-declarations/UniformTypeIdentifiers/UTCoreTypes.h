#pragma once

#import <UniformTypeIdentifiers/UTType.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/uniformtypeidentifiers/uttypedata
extern "C" UTType* const UTTypeData API_AVAILABLE(macos(11.0));

NS_ASSUME_NONNULL_END
