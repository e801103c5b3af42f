/*
 * Locates standard per-user directories. A caller takes the default manager, then asks for a
 * directory kind within a domain mask, or for the home directory directly.
 */
#pragma once

#import <Foundation/NSArray.h>
#import <Foundation/NSObject.h>
#import <Foundation/NSURL.h>

// The directory kind is a single choice, whereas the domain mask is a set of bits that may be
// combined.
NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/filemanager/searchpathdirectory
typedef NS_ENUM(NSUInteger, NSSearchPathDirectory) {
    // https://developer.apple.com/documentation/foundation/filemanager/searchpathdirectory/applicationsupportdirectory
    NSApplicationSupportDirectory = 14,
};

// https://developer.apple.com/documentation/foundation/filemanager/searchpathdomainmask
typedef NS_OPTIONS(NSUInteger, NSSearchPathDomainMask) {
    // https://developer.apple.com/documentation/foundation/filemanager/searchpathdomainmask/userdomainmask
    NSUserDomainMask = 1,
};

// https://developer.apple.com/documentation/foundation/filemanager
@interface NSFileManager : NSObject
// https://developer.apple.com/documentation/foundation/filemanager/default
@property (class, readonly, strong) NSFileManager* defaultManager;
// https://developer.apple.com/documentation/foundation/filemanager/urls(for:in:)
- (NSArray<NSURL*>*)URLsForDirectory:(NSSearchPathDirectory)directory
                           inDomains:(NSSearchPathDomainMask)domainMask API_AVAILABLE(macos(10.6));
// https://developer.apple.com/documentation/foundation/filemanager/homedirectoryforcurrentuser
@property (readonly, copy) NSURL* homeDirectoryForCurrentUser API_AVAILABLE(macos(10.12));
// The search returns an array because a mask can cover several domains. It does not create the
// directory, so a caller must do that before writing there.
@end

NS_ASSUME_NONNULL_END
