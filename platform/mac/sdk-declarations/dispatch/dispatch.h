#pragma once

// The main queue, for work on a later turn of the main thread's loop. In the SDK the queue is
// an object under ARC and dispatch_get_main_queue a macro; for the check a function and an
// opaque pointer say the same thing about the calls.

typedef struct dispatch_queue_s* dispatch_queue_t;
typedef void (^dispatch_block_t)(void);

extern "C" {
// https://developer.apple.com/documentation/dispatch/dispatch_get_main_queue
dispatch_queue_t dispatch_get_main_queue(void);
// https://developer.apple.com/documentation/dispatch/1453057-dispatch_async
void dispatch_async(dispatch_queue_t queue, dispatch_block_t block);
}
