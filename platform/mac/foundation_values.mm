#import "platform/mac/foundation_values.h"

namespace orvane::mac {

NSString* nsString(std::string_view text) {
    NSString* string = [[NSString alloc] initWithBytes:text.data() length:text.size() encoding:NSUTF8StringEncoding];
    return string ? string : @"";
}

std::string stdString(NSString* text) {
    const char* utf8 = text ? text.UTF8String : nullptr;
    return utf8 ? std::string(utf8) : std::string();
}

NSURL* fileURL(const std::filesystem::path& path, bool isDirectory) {
    return [NSURL fileURLWithFileSystemRepresentation:path.c_str() isDirectory:isDirectory relativeToURL:nil];
}

std::optional<std::filesystem::path> filePath(NSURL* url) {
    if (!url) return std::nullopt;
    const char* representation = url.fileSystemRepresentation;
    if (!representation) return std::nullopt;
    return std::filesystem::path(representation);
}

}  // namespace orvane::mac
