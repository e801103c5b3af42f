/*
 * Names the dictionary keys that style a run of text: font, colour, link target and paragraph
 * layout. They are used as keys in the attributes dictionary given to an attributed string.
 */
#pragma once

#import <Foundation/Foundation.h>

// The keys are exported string constants, so code using them must link AppKit.
NS_ASSUME_NONNULL_BEGIN

// AppKit's attribute keys.
// https://developer.apple.com/documentation/foundation/nsattributedstring/key/font
APPKIT_EXTERN NSAttributedStringKey const NSFontAttributeName API_AVAILABLE(macos(10.0));
// https://developer.apple.com/documentation/foundation/nsattributedstring/key/foregroundcolor
APPKIT_EXTERN NSAttributedStringKey const NSForegroundColorAttributeName API_AVAILABLE(macos(10.0));
// https://developer.apple.com/documentation/foundation/nsattributedstring/key/link
APPKIT_EXTERN NSAttributedStringKey const NSLinkAttributeName API_AVAILABLE(macos(10.0));
// https://developer.apple.com/documentation/foundation/nsattributedstring/key/paragraphstyle
APPKIT_EXTERN NSAttributedStringKey const NSParagraphStyleAttributeName API_AVAILABLE(macos(10.0));

NS_ASSUME_NONNULL_END
