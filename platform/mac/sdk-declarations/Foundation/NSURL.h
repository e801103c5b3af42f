#pragma once

#import <Foundation/NSObject.h>
#import <Foundation/NSString.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/foundation/nsurl
@interface NSURL : NSObject
// https://developer.apple.com/documentation/foundation/nsurl/1572047-urlwithstring
+ (nullable instancetype)URLWithString:(NSString*)URLString;
// https://developer.apple.com/documentation/foundation/nsurl/1414650-fileurlwithfilesystemrepresentat
+ (NSURL*)fileURLWithFileSystemRepresentation:(const char*)path
                                  isDirectory:(BOOL)isDir
                                relativeToURL:(nullable NSURL*)baseURL API_AVAILABLE(macos(10.9));
// https://developer.apple.com/documentation/foundation/nsurl/1408174-filesystemrepresentation
@property (readonly) const char* fileSystemRepresentation NS_RETURNS_INNER_POINTER API_AVAILABLE(macos(10.9));
// https://developer.apple.com/documentation/foundation/nsurl/fileurlwithpath:
+ (NSURL*)fileURLWithPath:(NSString*)path;
// https://developer.apple.com/documentation/foundation/nsurl/absolutestring
@property (nullable, readonly, copy) NSString* absoluteString;
@end

NS_ASSUME_NONNULL_END
