#include "web/farm_scheme_handler.h"

#include <utility>

#include "store/whole_file.h"
#include "web/percent_decoding.h"
#include "web/scheme_answers.h"
#include "web/url_path.h"

namespace orvane {

namespace {
constexpr const char* kPhotoType = "image/jpeg";
}  // namespace

FarmSchemeHandler::FarmSchemeHandler(std::shared_ptr<BundleSchemeHandler> webFiles, std::filesystem::path photoFolder)
    : webFiles_(std::move(webFiles)), photoFolder_(std::move(photoFolder)) {}

void FarmSchemeHandler::start(platform::SchemeTask& task) {
    const std::optional<std::string> url = task.requestURL();
    if (!url) return webFiles_->start(task);
    // Decided on the normal form, as the web folder would resolve the path: "//farm-photos/x.jpg"
    // and "a/../farm-photos/x.jpg" are the photo route too, never a file of the web folder.
    std::string path;
    appendNormalizedPath(path, decodedRequestPath(*url));
    if (!isPhotoRoute(path)) return webFiles_->start(task);
    const auto file = photoFileFor(path);
    std::optional<std::string> body = file ? readWholeFile(*file) : std::nullopt;
    if (!body) return sendNotFound(task, *url);
    sendFound(task, *url, kPhotoType, std::move(*body));
}

bool FarmSchemeHandler::isPhotoRoute(std::string_view normalPath) {
    const std::string_view folder = kPhotoRoute.substr(0, kPhotoRoute.size() - 1);  // "/farm-photos"
    return normalPath == folder || normalPath.substr(0, kPhotoRoute.size()) == kPhotoRoute;
}

// One name right below the route, of a photo file's form: no further folder.
std::optional<std::filesystem::path> FarmSchemeHandler::photoFileFor(std::string_view decodedPath) const {
    if (decodedPath.substr(0, kPhotoRoute.size()) != kPhotoRoute || photoFolder_.empty()) return std::nullopt;
    const std::string_view name = decodedPath.substr(kPhotoRoute.size());
    const auto photo = parsePhotoFileName(name);
    if (!photo) return std::nullopt;
    return photoFolder_ / photoFileName(photo->id, photo->size);
}

}  // namespace orvane
