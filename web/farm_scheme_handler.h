#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scheme_task.h"
#include "store/photo_files.h"
#include "web/bundle_scheme_handler.h"

namespace orvane {

// The application's scheme: the farm's photos under their own route, read-only, and every other
// path from the web folder. The route is decided before the web folder is looked at, so no file
// of the web folder can stand in for a photo.
class FarmSchemeHandler final : public platform::SchemeHandler {
public:
    // "kestovar-farm://app/farm-photos/<id>.jpg" and ".../<id>.thumb.jpg": the same origin as the
    // page, so a policy of 'self' admits them.
    static constexpr std::string_view kPhotoRoute = "/farm-photos/";

    FarmSchemeHandler(std::shared_ptr<BundleSchemeHandler> webFiles, std::filesystem::path photoFolder);

    void start(platform::SchemeTask& task) override;

    // Whether a normal path (no empty, "." or ".." components) lies under the photo route.
    static bool isPhotoRoute(std::string_view normalPath);
    // The file a photo route's normal path names; none when it is no photo file name (an id that
    // is a path, a name of another form).
    std::optional<std::filesystem::path> photoFileFor(std::string_view normalPath) const;

    const BundleSchemeHandler& webFiles() const { return *webFiles_; }
    const std::filesystem::path& photoFolder() const { return photoFolder_; }

private:
    std::shared_ptr<BundleSchemeHandler> webFiles_;
    std::filesystem::path photoFolder_;
};

}  // namespace orvane
