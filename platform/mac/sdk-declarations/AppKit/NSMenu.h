/*
 * Builds menus from a title and a sequence of items, shown in the order they are added.
 */
#pragma once

#import <AppKit/NSMenuItem.h>
#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nsmenu
@interface NSMenu : NSObject
// https://developer.apple.com/documentation/appkit/nsmenu/init(title:)
- (instancetype)initWithTitle:(NSString*)title;
// https://developer.apple.com/documentation/appkit/nsmenu/additem(_:)
- (void)addItem:(NSMenuItem*)newItem;
// https://developer.apple.com/documentation/appkit/nsmenu/additem(withtitle:action:keyequivalent:)
- (NSMenuItem*)addItemWithTitle:(NSString*)string action:(nullable SEL)selector keyEquivalent:(NSString*)charCode;
// The created item is returned so that its modifiers, target or tag can be set afterwards.
@end

NS_ASSUME_NONNULL_END
