#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "store/photo_files.h"

namespace orvane {

// A back-up is one zip file: the farm document as "farm-data.json" and its photos as
// "Photos/<id>.jpg" and "Photos/<id>.thumb.jpg", the data folder's own layout.
inline constexpr std::string_view kBackupPhotoFolder = "Photos/";

// Bounds of what a back-up may hold; an archive past them is refused whole. The page scales a
// photo to 1600 pixels a side, well under a megabyte as JPEG: 16 MiB leaves room for any photo
// the app has made and refuses what no photo of it can be. The total bounds what a restore may
// stage before the farmer has confirmed it, and must also fit the free space with a margin.
inline constexpr std::uint64_t kLargestBackupDocument = std::uint64_t{1} << 30;  // 1 GiB
inline constexpr std::uint64_t kLargestBackupPhoto = std::uint64_t{16} << 20;    // 16 MiB
inline constexpr std::uint64_t kLargestBackupTotal = std::uint64_t{8} << 30;     // 8 GiB
inline constexpr std::size_t kMostBackupEntries = 1'000'000;
// Free space left on the data folder's disk after the photos are staged: room for the restored
// document's saves and snapshots.
inline constexpr std::uint64_t kBackupFreeSpaceMargin = std::uint64_t{512} << 20;  // 512 MiB

// Whether the bytes begin the way a zip file does.
bool looksLikeZip(std::string_view firstBytes);

// Writes the archive of `document` and the photo files of `photoFolder` that it names, durably at
// `target` (a file there is replaced whole, or stays as it was). Returns why it could not.
[[nodiscard]] std::optional<platform::Failure> writeBackupArchive(const std::filesystem::path& target,
                                                                 const std::filesystem::path& document,
                                                                 const std::filesystem::path& photoFolder);

// A back-up archive read whole and checked, with nothing written.
struct BackupContents {
    std::string document;                   // the farm document's text
    std::vector<PhotoFileName> photos;      // its photo files, in archive order
    std::uint64_t photoBytes = 0;           // what they take, uncompressed
    std::optional<platform::Failure> failure;  // why the archive was refused
};

// Reads the whole archive, writing nothing, and refuses it when it holds anything but one farm
// document (JSON text) and photo files of the layout above: links, folders other than "Photos/",
// names that leave the folder, a second document, an entry past the bounds (by what it declares
// and by what it holds), a photo that is no JPEG by its bytes or that the document does not name.
BackupContents checkBackupArchive(const std::filesystem::path& source);

// Writes the photos of the archive that `checked` describes into `stagingFolder` (made anew), each
// as checkBackupArchive found it; an archive that has changed since is refused. On failure the
// staging folder is removed. Returns why it could not.
[[nodiscard]] std::optional<platform::Failure> stageBackupPhotos(const std::filesystem::path& source,
                                                                const BackupContents& checked,
                                                                const std::filesystem::path& stagingFolder);

}  // namespace orvane
