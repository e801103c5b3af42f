#pragma once

#include <memory>

#import <Foundation/NSObject.h>
#import <WebKit/WKURLSchemeHandler.h>

#include "platform/scheme_task.h"

// Serves one web view configuration's private scheme: each task WebKit starts goes to the
// core's handler as a MacSchemeTask, and a task WebKit stops hears nothing more.
@interface OrvaneSchemeHandler : NSObject <WKURLSchemeHandler>
- (instancetype)initWithHandler:(std::shared_ptr<orvane::platform::SchemeHandler>)handler;
@end
