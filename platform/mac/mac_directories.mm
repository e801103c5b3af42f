#import "platform/mac/mac_directories.h"

#import <Foundation/Foundation.h>

#import "platform/mac/foundation_values.h"

namespace orvane::mac {

std::vector<std::filesystem::path> MacDirectories::applicationSupportDirectories() const {
    std::vector<std::filesystem::path> folders;
    NSArray<NSURL*>* urls = [[NSFileManager defaultManager] URLsForDirectory:NSApplicationSupportDirectory
                                                                   inDomains:NSUserDomainMask];
    for (NSURL* url in urls) {
        if (auto path = filePath(url)) folders.push_back(*path);
    }
    return folders;
}

std::filesystem::path MacDirectories::conventionalApplicationSupportDirectory() const {
    return homeDirectory() / "Library" / "Application Support";
}

std::filesystem::path MacDirectories::homeDirectory() const {
    return filePath([NSFileManager defaultManager].homeDirectoryForCurrentUser).value_or(std::filesystem::path());
}

}  // namespace orvane::mac
