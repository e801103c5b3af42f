#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSURLRequest;

// https://developer.apple.com/documentation/webkit/wknavigationtype
typedef NS_ENUM(NSInteger, WKNavigationType){
    WKNavigationTypeLinkActivated = 0,
    WKNavigationTypeFormSubmitted = 1,
    WKNavigationTypeBackForward = 2,
    WKNavigationTypeReload = 3,
    WKNavigationTypeFormResubmitted = 4,
    WKNavigationTypeOther = -1,
};

// https://developer.apple.com/documentation/webkit/wknavigationaction
@interface WKNavigationAction : NSObject
// https://developer.apple.com/documentation/webkit/wknavigationaction/request
@property(readonly, copy) NSURLRequest* request;
// https://developer.apple.com/documentation/webkit/wknavigationaction/shouldperformdownload
@property(readonly) BOOL shouldPerformDownload API_AVAILABLE(macos(11.3));
// https://developer.apple.com/documentation/webkit/wknavigationaction/navigationtype
@property(readonly) WKNavigationType navigationType;
@end

NS_ASSUME_NONNULL_END
