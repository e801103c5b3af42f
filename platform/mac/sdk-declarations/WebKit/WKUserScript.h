#pragma once

#import <Foundation/NSObject.h>

NS_ASSUME_NONNULL_BEGIN

@class NSString;

// https://developer.apple.com/documentation/webkit/wkuserscriptinjectiontime
typedef NS_ENUM(NSInteger, WKUserScriptInjectionTime){
    WKUserScriptInjectionTimeAtDocumentStart = 0,
    WKUserScriptInjectionTimeAtDocumentEnd = 1,
};

// https://developer.apple.com/documentation/webkit/wkuserscript
@interface WKUserScript : NSObject <NSCopying>
// https://developer.apple.com/documentation/webkit/wkuserscript/init(source:injectiontime:formainframeonly:)
- (instancetype)initWithSource:(NSString*)source
                 injectionTime:(WKUserScriptInjectionTime)injectionTime
              forMainFrameOnly:(BOOL)forMainFrameOnly;
@end

NS_ASSUME_NONNULL_END
