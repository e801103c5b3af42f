/*
 * Supplies the event vocabulary for two jobs: posting an event the application defines for itself,
 * and describing keyboard shortcuts. The event type and modifier flags feed the factory method,
 * while the modifier flags and function-key code also suit menu items.
 */
#pragma once

#import <Foundation/Foundation.h>

// Each modifier is a single bit, so a shortcut combines them with OR: Shift (0x20000) with Command
// (0x100000) gives 0x120000.
NS_ASSUME_NONNULL_BEGIN

@class NSGraphicsContext;

// https://developer.apple.com/documentation/appkit/nsevent/eventtype
typedef NS_ENUM(NSUInteger, NSEventType) {
    // https://developer.apple.com/documentation/appkit/nsevent/eventtype/applicationdefined
    NSEventTypeApplicationDefined = 15,
};

// https://developer.apple.com/documentation/appkit/nsevent/modifierflags-swift.struct
typedef NS_OPTIONS(NSUInteger, NSEventModifierFlags) {
    // https://developer.apple.com/documentation/appkit/nsevent/modifierflags-swift.struct/shift
    NSEventModifierFlagShift = 1UL << 17,
    // https://developer.apple.com/documentation/appkit/nsevent/modifierflags-swift.struct/control
    NSEventModifierFlagControl = 1UL << 18,
    // https://developer.apple.com/documentation/appkit/nsevent/modifierflags-swift.struct/option
    NSEventModifierFlagOption = 1UL << 19,
    // https://developer.apple.com/documentation/appkit/nsevent/modifierflags-swift.struct/command
    NSEventModifierFlagCommand = 1UL << 20,
};

// https://developer.apple.com/documentation/appkit/1535851-function-key_unicode_values
enum {
    // https://developer.apple.com/documentation/appkit/nsf1functionkey
    NSF1FunctionKey = 0xF704,
};

// https://developer.apple.com/documentation/appkit/nsevent
@interface NSEvent : NSObject
// https://developer.apple.com/documentation/appkit/nsevent/otherevent(with:location:modifierflags:timestamp:windownumber:context:subtype:data1:data2:)
+ (nullable NSEvent*)otherEventWithType:(NSEventType)type
                               location:(NSPoint)location
                          modifierFlags:(NSEventModifierFlags)flags
                              timestamp:(NSTimeInterval)time
                           windowNumber:(NSInteger)wNum
                                context:(nullable NSGraphicsContext*)unusedPassNil
                                subtype:(short)subtype
                                  data1:(NSInteger)d1
                                  data2:(NSInteger)d2;
// The factory can return nil, so check the result before posting it. The two data arguments and
// the subtype are free for the sender and receiver to agree on.
@end

NS_ASSUME_NONNULL_END
