#pragma once

#import <Foundation/Foundation.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::mac {

// A Foundation string of UTF-8 text; text that is no valid UTF-8 becomes the empty string.
NSString* nsString(std::string_view text);
// The UTF-8 text of a Foundation string; nil gives the empty string.
std::string stdString(NSString* text);
// The file URL of a path, in the file system's representation.
NSURL* fileURL(const std::filesystem::path& path, bool isDirectory = false);
// The path of a file URL; none for nil.
std::optional<std::filesystem::path> filePath(NSURL* url);

}  // namespace orvane::mac
