#pragma once

#import <AppKit/NSEvent.h>
#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@class NSMenu;

// https://developer.apple.com/documentation/appkit/nsmenuitem
@interface NSMenuItem : NSObject
// https://developer.apple.com/documentation/appkit/nsmenuitem/separator()
+ (NSMenuItem*)separatorItem;
// https://developer.apple.com/documentation/appkit/nsmenuitem/keyequivalentmodifiermask
@property NSEventModifierFlags keyEquivalentModifierMask;
// https://developer.apple.com/documentation/appkit/nsmenuitem/target
@property (nullable, weak) id target;
// https://developer.apple.com/documentation/appkit/nsmenuitem/tag
@property NSInteger tag;
// https://developer.apple.com/documentation/appkit/nsmenuitem/isalternate
@property (getter=isAlternate) BOOL alternate;
// https://developer.apple.com/documentation/appkit/nsmenuitem/submenu
@property (nullable, strong) NSMenu* submenu;
@end

NS_ASSUME_NONNULL_END
