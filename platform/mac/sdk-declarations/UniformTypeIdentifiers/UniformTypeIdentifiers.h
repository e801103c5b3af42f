#pragma once

// The umbrella of the Uniform Type Identifiers framework (see ../README.md).
#import <UniformTypeIdentifiers/UTType.h>
#import <UniformTypeIdentifiers/UTCoreTypes.h>
