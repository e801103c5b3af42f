#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scheme_task.h"
#include "platform/type_registry.h"

namespace orvane {

// Serves the files below one folder under the private URL scheme, like a minimal read-only
// HTTP server: every request is answered, synchronously, with the file its URL's path names
// (200) or with "Not found" (404). Keeps no state per request.
class BundleSchemeHandler final : public platform::SchemeHandler {
public:
    // `types` must outlive the handler.
    BundleSchemeHandler(const std::filesystem::path& root, const platform::TypeRegistry& types);

    // The folder served: absolute, with "." and ".." resolved; empty (nothing is served)
    // when the given root cannot be made absolute.
    const std::filesystem::path& root() const { return root_; }

    void start(platform::SchemeTask& task) override;

private:
    std::optional<std::string> candidateFor(std::string_view url) const;
    bool isInsideRoot(std::string_view path) const;
    std::string contentTypeFor(std::string_view path) const;
    std::vector<platform::HeaderField> extraHeadersFor(std::string_view path) const;

    std::filesystem::path root_;
    std::string rootPath_;
    std::string rootPrefix_;  // rootPath_ followed by "/"
    const platform::TypeRegistry& types_;
};

}  // namespace orvane
