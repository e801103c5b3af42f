#include "platform/mac/mac_scheme_task.h"

#include <algorithm>
#include <utility>
#include <vector>

#import <Foundation/NSData.h>
#import <Foundation/NSDictionary.h>
#import <Foundation/NSString.h>
#import <Foundation/NSURL.h>
#import <Foundation/NSURLError.h>
#import <Foundation/NSURLRequest.h>
#import <Foundation/NSURLResponse.h>
#import <WebKit/WebKit.h>

#include "platform/mac/mac_text.h"

namespace orvane::mac {
namespace {

// A Foundation dictionary holds one value per field name, so repeated fields are joined the way
// HTTP allows, in the order sent.
NSDictionary<NSString*, NSString*>* headerFieldsOf(const platform::SchemeResponse& response) {
    std::vector<platform::HeaderField> joined;
    for (const auto& field : response.headers) {
        auto same = std::find_if(joined.begin(), joined.end(), [&](const auto& held) { return held.first == field.first; });
        if (same == joined.end())
            joined.push_back(field);
        else
            same->second += ", " + field.second;
    }
    NSMutableDictionary<NSString*, NSString*>* fields = [[NSMutableDictionary alloc] initWithCapacity:joined.size()];
    for (const auto& [name, value] : joined) [fields setObject:foundationString(value) forKey:foundationString(name)];
    return fields;
}

NSData* dataOwning(std::string body) {
    auto* owned = new std::string(std::move(body));
    return [[NSData alloc] initWithBytesNoCopy:owned->data()
                                        length:owned->size()
                                   deallocator:^(void*, NSUInteger) {
                                     delete owned;
                                   }];
}

}  // namespace

MacSchemeTask::MacSchemeTask(id<WKURLSchemeTask> task, std::shared_ptr<const bool> stopped)
    : task_(task), stopped_(std::move(stopped)) {}

MacSchemeTask::~MacSchemeTask() {
    if (canSend()) fail(NSURLErrorUnknown);
}

std::optional<std::string> MacSchemeTask::requestURL() const { return urlText(task_.request.URL); }

void MacSchemeTask::didReceiveResponse(const platform::SchemeResponse& response) {
    if (!canSend() || stage_ != Stage::AwaitingResponse) return;
    NSURL* url = [NSURL URLWithString:foundationString(response.url)];
    if (!url) url = task_.request.URL;
    NSHTTPURLResponse* httpResponse = url ? [[NSHTTPURLResponse alloc] initWithURL:url
                                                                        statusCode:response.statusCode
                                                                       HTTPVersion:foundationString(response.httpVersion)
                                                                      headerFields:headerFieldsOf(response)]
                                          : nil;
    if (!httpResponse) return fail(NSURLErrorBadURL);
    stage_ = Stage::Responded;
    [task_ didReceiveResponse:httpResponse];
}

void MacSchemeTask::didReceiveData(std::string body) {
    if (!canSend()) return;
    if (stage_ != Stage::Responded) return fail(NSURLErrorUnknown);
    if (!body.empty()) [task_ didReceiveData:dataOwning(std::move(body))];
}

void MacSchemeTask::didFinish() {
    if (!canSend()) return;
    if (stage_ != Stage::Responded) return fail(NSURLErrorUnknown);
    stage_ = Stage::Ended;
    [task_ didFinish];
}

// The URL loading system's own codes for the seam's failures.
void MacSchemeTask::didFail(platform::SchemeFailure failure) {
    if (!canSend()) return;
    fail(failure == platform::SchemeFailure::BadUrl ? NSURLErrorBadURL : NSURLErrorFileDoesNotExist);
}

void MacSchemeTask::fail(long code) {
    stage_ = Stage::Ended;
    [task_ didFailWithError:[NSError errorWithDomain:NSURLErrorDomain code:code userInfo:nil]];
}

}  // namespace orvane::mac
