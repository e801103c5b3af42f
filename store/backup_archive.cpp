#include "store/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "store/durable_file.h"
#include "store/photo_tidy.h"
#include "store/store_layout.h"
#include "store/whole_file.h"

namespace orvane {
namespace {

constexpr std::size_t kReadBlock = 1 << 16;

using Archive = std::unique_ptr<archive, int (*)(archive*)>;

std::string archiveError(archive* handle) {
    const char* text = archive_error_string(handle);
    return text ? text : "the archive could not be written";
}

std::error_code writeEntry(archive* handle, const std::string& name, std::string_view bytes, bool compress) {
    // Photos are JPEG already: deflating them costs time and gains nothing.
    if (compress) {
        archive_write_zip_set_compression_deflate(handle);
    } else {
        archive_write_zip_set_compression_store(handle);
    }
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0600);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    if (archive_write_header(handle, entry.get()) != ARCHIVE_OK) return std::make_error_code(std::errc::io_error);
    if (!bytes.empty() && archive_write_data(handle, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
        return std::make_error_code(std::errc::io_error);
    return {};
}

// The photo files that the document names, in name order.
std::vector<std::filesystem::path> namedPhotoFiles(std::string_view document, const std::filesystem::path& photoFolder) {
    std::vector<std::filesystem::path> files;
    std::set<std::string> ids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(photoFolder, error)) {
        if (auto photo = parsePhotoFileName(entry.path().filename().string())) {
            ids.insert(photo->id);
            files.push_back(entry.path());
        }
    }
    std::set<std::string> named;
    findNamedIds(document, ids, named);
    std::erase_if(files, [&](const std::filesystem::path& file) {
        return !named.count(parsePhotoFileName(file.filename().string())->id);
    });
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> refusal(const std::string& why) { return "The file is not a usable Ploverly back-up: " + why; }

}  // namespace

bool looksLikeZip(std::string_view firstBytes) { return firstBytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

std::optional<std::string> writeBackupArchive(const std::filesystem::path& target, const std::filesystem::path& document,
                                              const std::filesystem::path& photoFolder) {
    const std::optional<std::string> text = readWholeFile(document);
    if (!text) return "There is no saved farm document to back up at \"" + document.string() + "\".";
    const std::vector<std::filesystem::path> photos = namedPhotoFiles(*text, photoFolder);
    std::string failure;
    const auto fill = [&](int fd) -> std::error_code {
        Archive handle(archive_write_new(), archive_write_free);
        // Unpadded: the file ends where the archive does.
        archive_write_set_bytes_in_last_block(handle.get(), 1);
        if (archive_write_set_format_zip(handle.get()) != ARCHIVE_OK || archive_write_open_fd(handle.get(), fd) != ARCHIVE_OK) {
            failure = archiveError(handle.get());
            return std::make_error_code(std::errc::io_error);
        }
        if (writeEntry(handle.get(), kDocumentName, *text, true)) {
            failure = archiveError(handle.get());
            return std::make_error_code(std::errc::io_error);
        }
        for (const auto& photo : photos) {
            const std::optional<std::string> bytes = readWholeFile(photo);
            if (!bytes) {
                failure = "the photo \"" + photo.string() + "\" could not be read";
                return std::make_error_code(std::errc::io_error);
            }
            if (writeEntry(handle.get(), std::string(kBackupPhotoFolder) + photo.filename().string(), *bytes, false)) {
                failure = archiveError(handle.get());
                return std::make_error_code(std::errc::io_error);
            }
        }
        if (archive_write_close(handle.get()) != ARCHIVE_OK) {
            failure = archiveError(handle.get());
            return std::make_error_code(std::errc::io_error);
        }
        return {};
    };
    if (auto written = writeFileDurablyWith(target, 0600, fill)) return failure.empty() ? written : *written + " (" + failure + ")";
    return std::nullopt;
}

BackupReading readBackupArchive(
    const std::filesystem::path& source,
    const std::function<std::optional<std::string>(const PhotoFileName&, std::string_view bytes)>& keepPhoto) {
    BackupReading reading;
    Archive handle(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(handle.get());
    if (archive_read_open_filename(handle.get(), source.c_str(), kReadBlock) != ARCHIVE_OK) {
        reading.failure = refusal(archiveError(handle.get()));
        return reading;
    }
    std::uint64_t total = 0;
    std::size_t entries = 0;
    archive_entry* entry = nullptr;
    while (true) {
        const int next = archive_read_next_header(handle.get(), &entry);
        if (next == ARCHIVE_EOF) break;
        if (next != ARCHIVE_OK) {
            reading.failure = refusal(archiveError(handle.get()));
            return reading;
        }
        if (++entries > kMostBackupEntries) {
            reading.failure = refusal("it holds too many files.");
            return reading;
        }
        const char* rawName = archive_entry_pathname(entry);
        const std::string name = rawName ? rawName : "";
        const bool isFile = archive_entry_filetype(entry) == AE_IFREG && !archive_entry_hardlink(entry) &&
                            !archive_entry_symlink(entry);
        if (archive_entry_filetype(entry) == AE_IFDIR && name == kBackupPhotoFolder) continue;
        std::optional<PhotoFileName> photo;
        if (name.substr(0, kBackupPhotoFolder.size()) == kBackupPhotoFolder)
            photo = parsePhotoFileName(std::string_view(name).substr(kBackupPhotoFolder.size()));
        const bool isDocument = name == kDocumentName;
        if (!isFile || (!photo && !isDocument)) {
            reading.failure = refusal("it holds \"" + name + "\", which is neither the farm document nor a photo.");
            return reading;
        }
        if (isDocument && reading.document) {
            reading.failure = refusal("it holds two farm documents.");
            return reading;
        }
        const std::uint64_t bound = isDocument ? kLargestBackupDocument : kLargestBackupPhoto;
        std::string bytes;
        char block[kReadBlock];
        for (la_ssize_t got; (got = archive_read_data(handle.get(), block, sizeof block)) != 0;) {
            if (got < 0) {
                reading.failure = refusal(archiveError(handle.get()));
                return reading;
            }
            total += static_cast<std::uint64_t>(got);
            if (bytes.size() + static_cast<std::size_t>(got) > bound || total > kLargestBackupTotal) {
                reading.failure = refusal("\"" + name + "\" is larger than a farm's file can be.");
                return reading;
            }
            bytes.append(block, static_cast<std::size_t>(got));
        }
        if (isDocument) {
            reading.document = std::move(bytes);
        } else if (auto failure = keepPhoto(*photo, bytes)) {
            reading.failure = std::move(failure);
            return reading;
        }
    }
    if (!reading.document) reading.failure = refusal("it holds no farm document.");
    return reading;
}

}  // namespace orvane
