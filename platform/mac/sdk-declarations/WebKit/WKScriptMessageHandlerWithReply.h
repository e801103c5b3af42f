#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSString;
@class WKScriptMessage;
@class WKUserContentController;

// https://developer.apple.com/documentation/webkit/wkscriptmessagehandlerwithreply
API_AVAILABLE(macos(11.0))
@protocol WKScriptMessageHandlerWithReply <NSObject>
@required
// https://developer.apple.com/documentation/webkit/wkscriptmessagehandlerwithreply/usercontentcontroller(_:didreceive:replyhandler:)
- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message
                 replyHandler:(void (^)(id _Nullable reply, NSString* _Nullable errorMessage))replyHandler;
@end

NS_ASSUME_NONNULL_END
