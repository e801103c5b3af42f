#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSURLRequest;
@class WKWebView;
@protocol WKDownloadDelegate;

// https://developer.apple.com/documentation/webkit/wkdownload
API_AVAILABLE(macos(11.3))
@interface WKDownload : NSObject
// https://developer.apple.com/documentation/webkit/wkdownload/originalrequest
@property(nullable, readonly) NSURLRequest* originalRequest;
// https://developer.apple.com/documentation/webkit/wkdownload/delegate
@property(weak) id<WKDownloadDelegate> delegate;
@end

NS_ASSUME_NONNULL_END
