#pragma once

#import <Foundation/Foundation.h>

// https://developer.apple.com/documentation/appkit/nswindow/backingstoretype
typedef NS_ENUM(NSUInteger, NSBackingStoreType) {
    // https://developer.apple.com/documentation/appkit/nswindow/backingstoretype/buffered
    NSBackingStoreBuffered = 2,
};

// https://developer.apple.com/documentation/appkit/nswindow/orderingmode
typedef NS_ENUM(NSInteger, NSWindowOrderingMode) {
    // https://developer.apple.com/documentation/appkit/nswindow/orderingmode/below
    NSWindowBelow = -1,
};
