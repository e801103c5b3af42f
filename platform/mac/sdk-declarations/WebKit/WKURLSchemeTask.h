#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSError;
@class NSURLRequest;
@class NSURLResponse;
@class NSData;

// https://developer.apple.com/documentation/webkit/wkurlschemetask
API_AVAILABLE(macos(10.13))
@protocol WKURLSchemeTask <NSObject>
// https://developer.apple.com/documentation/webkit/wkurlschemetask/request
@property(readonly, copy) NSURLRequest* request;
// https://developer.apple.com/documentation/webkit/wkurlschemetask/didreceive(_:)-2u23r
- (void)didReceiveResponse:(NSURLResponse*)response;
// https://developer.apple.com/documentation/webkit/wkurlschemetask/didreceive(_:)-8t5f8
- (void)didReceiveData:(NSData*)data;
// https://developer.apple.com/documentation/webkit/wkurlschemetask/didfinish()
- (void)didFinish;
// https://developer.apple.com/documentation/webkit/wkurlschemetask/didfailwitherror(_:)
- (void)didFailWithError:(NSError*)error;
@end

NS_ASSUME_NONNULL_END
