#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSString;
@class WKFrameInfo;
@class WKWebView;

// https://developer.apple.com/documentation/webkit/wkscriptmessage
@interface WKScriptMessage : NSObject
// https://developer.apple.com/documentation/webkit/wkscriptmessage/body
@property(readonly, copy) id body;
// https://developer.apple.com/documentation/webkit/wkscriptmessage/name
@property(readonly, copy) NSString* name;
@end

NS_ASSUME_NONNULL_END
