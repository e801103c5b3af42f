#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSURLResponse;

// https://developer.apple.com/documentation/webkit/wknavigationresponse
@interface WKNavigationResponse : NSObject
// https://developer.apple.com/documentation/webkit/wknavigationresponse/response
@property(readonly, copy) NSURLResponse* response;
// https://developer.apple.com/documentation/webkit/wknavigationresponse/canshowmimetype
@property(readonly) BOOL canShowMIMEType;
@end

NS_ASSUME_NONNULL_END
