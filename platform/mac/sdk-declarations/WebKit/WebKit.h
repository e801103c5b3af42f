#pragma once

// WebKit's umbrella: one import per declaration file (see ../README.md). The web side of the
// backend (the web view, its scheme handler, scripts, delegates, downloads and printing) adds its
// files here.
#import <Foundation/Foundation.h>
#import <AppKit/AppKit.h>
