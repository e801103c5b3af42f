#import "platform/mac/mac_clock.h"

#import <Foundation/Foundation.h>

namespace orvane::mac {

double MacClock::now() const { return [NSDate date].timeIntervalSince1970; }

}  // namespace orvane::mac
