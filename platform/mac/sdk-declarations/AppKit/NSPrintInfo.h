/*
 * Holds the settings of a print job: margins, pagination, centring, orientation and where the
 * output goes. To save to a file instead of a printer, set the disposition to the save value and
 * store the destination URL in the mutable dictionary under its key.
 */
#pragma once

#import <CoreGraphics/CGGeometry.h>
#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSString;
// The type parameters are repeated here so that the dictionary method can name its key and value
// types.
@class NSMutableDictionary<KeyType, ObjectType>;

// A plain alias, so the compiler accepts an ordinary string here too.
typedef NSString* NSPrintInfoAttributeKey;
typedef NSString* NSPrintJobDispositionValue;

// https://developer.apple.com/documentation/appkit/nsprintinfo/paginationmode
typedef NS_ENUM(NSInteger, NSPrintingPaginationMode){
    // The modes are chosen separately for each axis: fitting the width while leaving the height
    // automatic scales wide content and still lets it run over several pages.
    NSPrintingPaginationModeAutomatic = 0,
    NSPrintingPaginationModeFit = 1,
    NSPrintingPaginationModeClip = 2,
};

// https://developer.apple.com/documentation/appkit/nsprintinfo/paperorientation
typedef NS_ENUM(NSInteger, NSPaperOrientation){
    NSPaperOrientationPortrait = 0,
    NSPaperOrientationLandscape = 1,
};

// https://developer.apple.com/documentation/appkit/nsprintinfo/jobdisposition/save
extern NSPrintJobDispositionValue const NSPrintSaveJob;
// https://developer.apple.com/documentation/appkit/nsprintinfo/attributekey/jobsavingurl
extern NSPrintInfoAttributeKey const NSPrintJobSavingURL;

// https://developer.apple.com/documentation/appkit/nsprintinfo
@interface NSPrintInfo : NSObject <NSCopying>
// https://developer.apple.com/documentation/appkit/nsprintinfo/shared
@property(class, strong) NSPrintInfo* sharedPrintInfo;
// https://developer.apple.com/documentation/appkit/nsprintinfo/topmargin
@property CGFloat topMargin;
// https://developer.apple.com/documentation/appkit/nsprintinfo/bottommargin
@property CGFloat bottomMargin;
// https://developer.apple.com/documentation/appkit/nsprintinfo/leftmargin
@property CGFloat leftMargin;
// https://developer.apple.com/documentation/appkit/nsprintinfo/rightmargin
@property CGFloat rightMargin;
// https://developer.apple.com/documentation/appkit/nsprintinfo/horizontalpagination
@property NSPrintingPaginationMode horizontalPagination;
// https://developer.apple.com/documentation/appkit/nsprintinfo/verticalpagination
@property NSPrintingPaginationMode verticalPagination;
// https://developer.apple.com/documentation/appkit/nsprintinfo/ishorizontallycentered
@property(getter=isHorizontallyCentered) BOOL horizontallyCentered;
// https://developer.apple.com/documentation/appkit/nsprintinfo/isverticallycentered
@property(getter=isVerticallyCentered) BOOL verticallyCentered;
// https://developer.apple.com/documentation/appkit/nsprintinfo/orientation
@property NSPaperOrientation orientation;
// https://developer.apple.com/documentation/appkit/nsprintinfo/jobdisposition-swift.property
@property(copy) NSPrintJobDispositionValue jobDisposition;
// https://developer.apple.com/documentation/appkit/nsprintinfo/dictionary()
- (NSMutableDictionary<NSPrintInfoAttributeKey, id>*)dictionary;
// The shared object is mutable and used across the application, so copy it before changing
// settings for one job. Margins are in points: 36 is half an inch.
@end

NS_ASSUME_NONNULL_END
