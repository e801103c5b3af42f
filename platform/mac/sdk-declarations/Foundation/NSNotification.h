#pragma once

#import <Foundation/NSObject.h>

// https://developer.apple.com/documentation/foundation/nsnotification
// Only passed along: the application delegate's launch notification is not looked at.
@interface NSNotification : NSObject
@end
