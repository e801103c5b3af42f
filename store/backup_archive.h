#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/photo_files.h"

namespace orvane {

// A back-up is one zip file: the farm document as "farm-data.json" and its photos as
// "Photos/<id>.jpg" and "Photos/<id>.thumb.jpg", the data folder's own layout.
inline constexpr std::string_view kBackupPhotoFolder = "Photos/";

// Bounds of what a back-up may hold; an archive past them is refused whole.
inline constexpr std::uint64_t kLargestBackupDocument = std::uint64_t{1} << 30;  // 1 GiB
inline constexpr std::uint64_t kLargestBackupPhoto = std::uint64_t{64} << 20;    // 64 MiB
inline constexpr std::uint64_t kLargestBackupTotal = std::uint64_t{32} << 30;    // 32 GiB
inline constexpr std::size_t kMostBackupEntries = 1'000'000;

// Whether the bytes begin the way a zip file does.
bool looksLikeZip(std::string_view firstBytes);

// Writes the archive of `document` and the photo files of `photoFolder` that it names, durably at
// `target` (a file there is replaced whole, or stays as it was). Returns the failure's description.
std::optional<std::string> writeBackupArchive(const std::filesystem::path& target, const std::filesystem::path& document,
                                              const std::filesystem::path& photoFolder);

struct BackupReading {
    std::optional<std::string> document;  // the farm document's text
    std::optional<std::string> failure;   // why the archive was refused
};

// Reads a back-up archive: every photo is handed to `keepPhoto` as it is read (a failure text it
// returns stops the reading), the document is returned. Refuses an archive holding anything but a
// document and photo files of the layout above: links, folders other than "Photos/", names that
// leave the folder, entries past the bounds, or a second document.
BackupReading readBackupArchive(
    const std::filesystem::path& source,
    const std::function<std::optional<std::string>(const PhotoFileName&, std::string_view bytes)>& keepPhoto);

}  // namespace orvane
