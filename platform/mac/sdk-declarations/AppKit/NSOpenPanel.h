/*
 * Extends the save panel into a chooser for existing files or directories. Set the options before
 * showing the panel, and read the chosen URLs after it is confirmed.
 */
#pragma once

#import <AppKit/NSSavePanel.h>

NS_ASSUME_NONNULL_BEGIN

// https://developer.apple.com/documentation/appkit/nsopenpanel
@interface NSOpenPanel : NSSavePanel
// https://developer.apple.com/documentation/appkit/nsopenpanel/init()
+ (NSOpenPanel*)openPanel;
// https://developer.apple.com/documentation/appkit/nsopenpanel/allowsmultipleselection
@property BOOL allowsMultipleSelection;
// https://developer.apple.com/documentation/appkit/nsopenpanel/canchoosedirectories
@property BOOL canChooseDirectories;
// https://developer.apple.com/documentation/appkit/nsopenpanel/canchoosefiles
@property BOOL canChooseFiles;
// https://developer.apple.com/documentation/appkit/nsopenpanel/urls
@property (readonly) NSArray<NSURL*>* URLs;
// The result is an array even when multiple selection is off.
@end

NS_ASSUME_NONNULL_END
