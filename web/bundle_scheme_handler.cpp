#include "web/bundle_scheme_handler.h"

#include <utility>

#include "web/percent_decoding.h"
#include "web/scheme_answers.h"
#include "web/url_path.h"
#include "web/worker_content_policy.h"
#include "store/whole_file.h"

namespace orvane {

namespace {

constexpr std::string_view kIndexPath = "/index.html";
constexpr std::string_view kFallbackType = "application/octet-stream";
constexpr std::string_view kCharsetSuffix = "; charset=utf-8";

// Empty when the root cannot be made absolute (an empty path, say), and then nothing is
// served: falling back to "/" would serve the whole file system.
std::string absoluteRoot(const std::filesystem::path& root) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(root, error);
    if (error || absolute.empty()) return {};
    std::string normal;
    appendNormalizedPath(normal, absolute.generic_string());
    return normal.empty() ? "/" : normal;
}

std::string_view extensionOf(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool wantsCharset(std::string_view contentType) {
    return contentType.substr(0, 5) == "text/" || contentType.find("javascript") != std::string_view::npos ||
           contentType.find("json") != std::string_view::npos;
}

}  // namespace

BundleSchemeHandler::BundleSchemeHandler(const std::filesystem::path& root, const platform::TypeRegistry& types)
    : rootPath_(absoluteRoot(root)),
      rootPrefix_(rootPath_.empty() || rootPath_ == "/" ? rootPath_ : rootPath_ + "/"),
      types_(types) {
    root_ = rootPath_;
}

void BundleSchemeHandler::start(platform::SchemeTask& task) {
    std::optional<std::string> url = task.requestURL();
    if (!url) {
        task.didFail(platform::SchemeFailure::BadUrl);
        return;
    }
    const std::optional<std::string> candidate = candidateFor(*url);
    std::optional<std::string> body = candidate ? readWholeFile(*candidate) : std::nullopt;
    if (!body) {
        sendNotFound(task, std::move(*url));
        return;
    }
    sendFound(task, std::move(*url), contentTypeFor(*candidate), std::move(*body), extraHeadersFor(*candidate));
}

// A worker script carries the page's content policy: a worker does not take the page's.
std::vector<platform::HeaderField> BundleSchemeHandler::extraHeadersFor(std::string_view path) const {
    if (path.substr(0, rootPrefix_.size() + kWorkerScriptFolder.size()) != rootPrefix_ + std::string(kWorkerScriptFolder))
        return {};
    const std::optional<std::string> index = readWholeFile(rootPrefix_ + std::string(kIndexPath.substr(1)));
    std::optional<std::string> policy = index ? declaredContentPolicy(*index) : std::nullopt;
    return {{"Content-Security-Policy", policy.value_or(std::string(kWorkerFallbackPolicy))}};
}

// The file a URL names below the root; none when it lies outside the root, or when its
// decoded path holds a NUL byte (the file system would stop reading the path there, after
// the containment test has checked the whole of it).
std::optional<std::string> BundleSchemeHandler::candidateFor(std::string_view url) const {
    std::string path = decodedRequestPath(url);
    if (path.find('\0') != std::string::npos) return std::nullopt;
    if (path.empty() || path == "/") path = kIndexPath;
    // The path's leading "/" needs no dropping: empty components fall away in normalizing.
    std::string candidate;
    candidate.reserve(rootPath_.size() + path.size());
    candidate = rootPath_ == "/" ? std::string_view() : std::string_view(rootPath_);
    appendNormalizedPath(candidate, path);
    if (candidate.empty()) candidate = "/";
    if (!isInsideRoot(candidate)) return std::nullopt;
    return candidate;
}

bool BundleSchemeHandler::isInsideRoot(std::string_view path) const {
    if (rootPath_.empty()) return false;
    return path == rootPath_ || path.substr(0, rootPrefix_.size()) == rootPrefix_;
}

std::string BundleSchemeHandler::contentTypeFor(std::string_view path) const {
    const std::string_view extension = extensionOf(path);
    std::optional<std::string> type;
    if (!extension.empty()) type = types_.preferredMimeType(extension);
    std::string contentType = type && !type->empty() ? std::move(*type) : std::string(kFallbackType);
    if (wantsCharset(contentType)) contentType += kCharsetSuffix;
    return contentType;
}

}  // namespace orvane
