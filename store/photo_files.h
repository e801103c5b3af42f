#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// A photo is kept as two files in the data folder's photo folder: the full-size picture and its
// thumbnail, both JPEG, named by the photo's id. An id is a name, never a path: only letters,
// digits, "_" and "-", so it can hold no "/", no "." and nothing the file system reads specially.
enum class PhotoSize { Full, Thumbnail };

inline constexpr std::size_t kLongestPhotoId = 64;

bool isValidPhotoId(std::string_view id);

// "<id>.jpg" or "<id>.thumb.jpg"; the id must be valid.
std::string photoFileName(std::string_view id, PhotoSize size);

struct PhotoFileName {
    std::string id;
    PhotoSize size;
};
// The photo a file name belongs to; none for any other name (temporary files, the user's own).
std::optional<PhotoFileName> parsePhotoFileName(std::string_view name);

}  // namespace orvane
