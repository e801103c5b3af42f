#include "platform/mac/mac_text.h"

#import <Foundation/NSData.h>
#import <Foundation/NSString.h>
#import <Foundation/NSURL.h>

namespace orvane::mac {

NSString* foundationString(std::string_view text) {
    NSString* string = [[NSString alloc] initWithBytes:text.data() length:text.size() encoding:NSUTF8StringEncoding];
    return string ? string : [[NSString alloc] init];
}

std::string utf8Text(NSString* string) {
    if (!string) return {};
    NSData* bytes = [string dataUsingEncoding:NSUTF8StringEncoding allowLossyConversion:YES];
    if (!bytes) return {};
    return std::string(static_cast<const char*>(bytes.bytes), bytes.length);
}

std::optional<std::string> urlText(NSURL* url) {
    NSString* text = url.absoluteString;
    if (!text || text.length == 0) return std::nullopt;
    return utf8Text(text);
}

}  // namespace orvane::mac
