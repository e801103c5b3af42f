#pragma once

#import <Foundation/NSObject.h>
#import <Foundation/NSString.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/uniformtypeidentifiers/uttypereference
API_AVAILABLE(macos(11.0))
@interface UTType : NSObject
// https://developer.apple.com/documentation/uniformtypeidentifiers/uttypereference/init(filenameextension:conformingto:)
+ (nullable UTType*)typeWithFilenameExtension:(NSString*)filenameExtension conformingToType:(UTType*)supertype;
// https://developer.apple.com/documentation/uniformtypeidentifiers/uttypereference/preferredmimetype
@property (readonly, nullable) NSString* preferredMIMEType;
@end

NS_ASSUME_NONNULL_END
