#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/webkit/wkopenpanelparameters
API_AVAILABLE(macos(10.12))
@interface WKOpenPanelParameters : NSObject
// https://developer.apple.com/documentation/webkit/wkopenpanelparameters/allowsmultipleselection
@property(readonly) BOOL allowsMultipleSelection;
@end

NS_ASSUME_NONNULL_END
