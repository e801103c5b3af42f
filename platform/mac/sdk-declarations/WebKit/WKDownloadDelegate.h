#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSString;
@class NSURL;
@class NSURLResponse;
@class WKDownload;

// https://developer.apple.com/documentation/webkit/wkdownloaddelegate
API_AVAILABLE(macos(11.3))
@protocol WKDownloadDelegate <NSObject>
@required
// https://developer.apple.com/documentation/webkit/wkdownloaddelegate/download(_:decidedestinationusing:suggestedfilename:completionhandler:)
- (void)download:(WKDownload*)download
    decideDestinationUsingResponse:(NSURLResponse*)response
                 suggestedFilename:(NSString*)suggestedFilename
                 completionHandler:(void (^)(NSURL* _Nullable destination))completionHandler;
@end

NS_ASSUME_NONNULL_END
