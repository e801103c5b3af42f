#pragma once

#import "Foundation/NSObject.h"

NS_ASSUME_NONNULL_BEGIN

@class NSString;

// https://developer.apple.com/documentation/foundation/nsurl
@interface NSURL : NSObject <NSCopying>
// https://developer.apple.com/documentation/foundation/nsurl/init(string:)
+ (nullable instancetype)URLWithString:(NSString*)URLString;
// https://developer.apple.com/documentation/foundation/nsurl/fileurl(withpath:)
+ (NSURL*)fileURLWithPath:(NSString*)path;
// https://developer.apple.com/documentation/foundation/nsurl/absolutestring
@property(nullable, readonly, copy) NSString* absoluteString;
// https://developer.apple.com/documentation/foundation/nsurl/fileurl
@property(readonly, getter=isFileURL) BOOL fileURL;
// https://developer.apple.com/documentation/foundation/nsurl/filesystemrepresentation
@property(readonly) const char* fileSystemRepresentation;
@end

NS_ASSUME_NONNULL_END
