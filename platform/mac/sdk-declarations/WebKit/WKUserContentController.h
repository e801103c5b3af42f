#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSArray<ObjectType>;
@class NSString;
@class WKContentWorld;
@class WKUserScript;
@protocol WKScriptMessageHandlerWithReply;

// https://developer.apple.com/documentation/webkit/wkusercontentcontroller
@interface WKUserContentController : NSObject
// https://developer.apple.com/documentation/webkit/wkusercontentcontroller/userscripts
@property(readonly, copy) NSArray<WKUserScript*>* userScripts;
// https://developer.apple.com/documentation/webkit/wkusercontentcontroller/adduserscript(_:)
- (void)addUserScript:(WKUserScript*)userScript;
// https://developer.apple.com/documentation/webkit/wkusercontentcontroller/removealluserscripts()
- (void)removeAllUserScripts;
// https://developer.apple.com/documentation/webkit/wkusercontentcontroller/addscriptmessagehandler(_:contentworld:name:)
- (void)addScriptMessageHandlerWithReply:(id<WKScriptMessageHandlerWithReply>)scriptMessageHandlerWithReply
                            contentWorld:(WKContentWorld*)contentWorld
                                    name:(NSString*)name API_AVAILABLE(macos(11.0));
// https://developer.apple.com/documentation/webkit/wkusercontentcontroller/removeallscriptmessagehandlers()
- (void)removeAllScriptMessageHandlers API_AVAILABLE(macos(11.0));
@end

NS_ASSUME_NONNULL_END
