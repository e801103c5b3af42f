#import "platform/mac/uniform_type_registry.h"

#import <UniformTypeIdentifiers/UniformTypeIdentifiers.h>

#import "platform/mac/foundation_values.h"

namespace orvane::mac {

std::optional<std::string> UniformTypeRegistry::preferredMimeType(std::string_view extension) const {
    if (extension.empty() || extension.find('\0') != std::string_view::npos) return std::nullopt;
    // An extension the system does not know gives a dynamic type, which has no MIME type.
    UTType* type = [UTType typeWithFilenameExtension:nsString(extension) conformingToType:UTTypeData];
    NSString* mimeType = type ? type.preferredMIMEType : nil;
    if (!mimeType) return std::nullopt;
    return stdString(mimeType);
}

}  // namespace orvane::mac
