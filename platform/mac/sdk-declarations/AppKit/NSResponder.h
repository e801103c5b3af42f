/*
 * Base of the event-handling classes; the BOOL tells whether some responder handled the action.
 */
#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nsresponder
@interface NSResponder : NSObject
// https://developer.apple.com/documentation/appkit/nsresponder/trytoperform(_:with:)
- (BOOL)tryToPerform:(SEL)action with:(nullable id)object;
@end

NS_ASSUME_NONNULL_END
