#include "store/photo_files.h"

namespace orvane {
namespace {

constexpr std::string_view kFullSuffix = ".jpg";
constexpr std::string_view kThumbnailSuffix = ".thumb.jpg";

bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

bool isValidPhotoId(std::string_view id) {
    if (id.empty() || id.size() > kLongestPhotoId) return false;
    for (const char c : id) {
        if (!isIdCharacter(c)) return false;
    }
    return true;
}

std::string photoFileName(std::string_view id, PhotoSize size) {
    return std::string(id) + std::string(size == PhotoSize::Full ? kFullSuffix : kThumbnailSuffix);
}

std::optional<PhotoFileName> parsePhotoFileName(std::string_view name) {
    // The thumbnail's suffix ends in the full picture's, so it is tried first.
    for (const PhotoSize size : {PhotoSize::Thumbnail, PhotoSize::Full}) {
        const std::string_view suffix = size == PhotoSize::Full ? kFullSuffix : kThumbnailSuffix;
        if (!endsWith(name, suffix)) continue;
        const std::string_view id = name.substr(0, name.size() - suffix.size());
        if (isValidPhotoId(id)) return PhotoFileName{std::string(id), size};
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace orvane
