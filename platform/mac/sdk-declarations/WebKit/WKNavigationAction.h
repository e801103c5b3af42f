#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSURLRequest;

// https://developer.apple.com/documentation/webkit/wknavigationaction
@interface WKNavigationAction : NSObject
// https://developer.apple.com/documentation/webkit/wknavigationaction/request
@property(readonly, copy) NSURLRequest* request;
// https://developer.apple.com/documentation/webkit/wknavigationaction/shouldperformdownload
@property(readonly) BOOL shouldPerformDownload API_AVAILABLE(macos(11.3));
@end

NS_ASSUME_NONNULL_END
