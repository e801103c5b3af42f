#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/webkit/wkframeinfo
@interface WKFrameInfo : NSObject <NSCopying>
// https://developer.apple.com/documentation/webkit/wkframeinfo/ismainframe
@property(readonly, getter=isMainFrame) BOOL mainFrame;
@end

NS_ASSUME_NONNULL_END
