#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/webkit/wkwebsitedatastore
API_AVAILABLE(macos(10.11))
@interface WKWebsiteDataStore : NSObject
// https://developer.apple.com/documentation/webkit/wkwebsitedatastore/default()
+ (WKWebsiteDataStore*)defaultDataStore;
// https://developer.apple.com/documentation/webkit/wkwebsitedatastore/nonpersistent()
+ (WKWebsiteDataStore*)nonPersistentDataStore;
@end

NS_ASSUME_NONNULL_END
