/*
 * Gives the types and C-linkage prototypes for running blocks on a queue and for reacting to
 * signals; the functions themselves come from the system library. A delayed block takes its
 * deadline from dispatch_time, which adds a delta in nanoseconds to a base such as
 * DISPATCH_TIME_NOW: 2 seconds are 2 * NSEC_PER_SEC, or 2000000000. A source is created for a
 * type, handle and queue, given its event handler and then activated, since a new source delivers
 * nothing before that. Its owner must keep a strong reference, because ARC releases it with the
 * last one.
 */
#pragma once

#include <stdint.h>

#import <Foundation/NSObject.h>

// Grand Central Dispatch as the backend uses it: the main queue, work after a delay, and signal
// sources. Under ARC dispatch objects are Objective-C objects, as OS_OBJECT_USE_OBJC makes them.

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/dispatch/dispatch_queue_t
@protocol OS_dispatch_queue <NSObject>
@end
typedef NSObject<OS_dispatch_queue>* dispatch_queue_t;
// https://developer.apple.com/documentation/dispatch/dispatch_queue_main_t
typedef NSObject<OS_dispatch_queue>* dispatch_queue_main_t;
// https://developer.apple.com/documentation/dispatch/dispatch_block_t
typedef void (^dispatch_block_t)(void);
// https://developer.apple.com/documentation/dispatch/dispatch_time_t
typedef uint64_t dispatch_time_t;
// https://developer.apple.com/documentation/dispatch/dispatch_time_now
#define DISPATCH_TIME_NOW (0ull)
// https://developer.apple.com/documentation/dispatch/nsec_per_sec
#define NSEC_PER_SEC 1000000000ull

// https://developer.apple.com/documentation/dispatch/dispatch_get_main_queue
extern "C" dispatch_queue_main_t dispatch_get_main_queue(void) API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/dispatch/dispatch_async
extern "C" void dispatch_async(dispatch_queue_t queue, dispatch_block_t block) API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/dispatch/dispatch_after
extern "C" void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t block)
    API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/dispatch/dispatch_time
extern "C" dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta) API_AVAILABLE(macos(10.6));

// https://developer.apple.com/documentation/dispatch/dispatch_source_t
@protocol OS_dispatch_source <NSObject>
@end
typedef NSObject<OS_dispatch_source>* dispatch_source_t;
// https://developer.apple.com/documentation/dispatch/dispatch_source_type_t
typedef const struct dispatch_source_type_s* dispatch_source_type_t;
// https://developer.apple.com/documentation/dispatch/dispatch_source_type_signal
extern "C" const struct dispatch_source_type_s _dispatch_source_type_signal;
// The macro takes the address of a constant, so the struct can stay incomplete. For this type the
// handle is the signal number and the mask is 0. A source only observes the signal, so the default
// action must be turned off separately, or a SIGTERM would still end the process.
#define DISPATCH_SOURCE_TYPE_SIGNAL (&_dispatch_source_type_signal)

// https://developer.apple.com/documentation/dispatch/dispatch_source_create
extern "C" dispatch_source_t _Nullable dispatch_source_create(dispatch_source_type_t type, uintptr_t handle,
                                                             uintptr_t mask, dispatch_queue_t _Nullable queue)
    API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/dispatch/dispatch_source_set_event_handler
extern "C" void dispatch_source_set_event_handler(dispatch_source_t source, dispatch_block_t _Nullable handler)
    API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/dispatch/dispatch_activate
extern "C" void dispatch_activate(NSObject* object) API_AVAILABLE(macos(10.12));
// https://developer.apple.com/documentation/dispatch/dispatch_source_cancel
extern "C" void dispatch_source_cancel(dispatch_source_t source) API_AVAILABLE(macos(10.6));

// Up to here a pointer without a mark counts as nonnull. The _Nullable marks are the exceptions:
// creating a source can give nil, which callers must check.
NS_ASSUME_NONNULL_END
