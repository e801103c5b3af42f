#import "platform/mac/mac_workspace.h"

#import <AppKit/AppKit.h>

#import "platform/mac/foundation_values.h"

namespace orvane::mac {

void MacWorkspace::openURL(const std::string& url) {
    NSURL* target = [NSURL URLWithString:nsString(url)];
    if (target) [[NSWorkspace sharedWorkspace] openURL:target];
}

void MacWorkspace::showFiles(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) return;
    NSMutableArray<NSURL*>* urls = [NSMutableArray array];
    for (const auto& file : files) [urls addObject:fileURL(file)];
    [[NSWorkspace sharedWorkspace] activateFileViewerSelectingURLs:urls];
}

void MacWorkspace::openFolder(const std::filesystem::path& folder) {
    [[NSWorkspace sharedWorkspace] openURL:fileURL(folder, /*isDirectory=*/true)];
}

}  // namespace orvane::mac
