#include "store/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <utility>
#include <variant>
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

platform::Failure refusal(const std::string& why) { return {"The file is not a usable Ploverly back-up: " + why}; }

}  // namespace

bool looksLikeZip(std::string_view firstBytes) { return firstBytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

std::optional<platform::Failure> writeBackupArchive(const std::filesystem::path& target,
                                                   const std::filesystem::path& document,
                                                   const std::filesystem::path& photoFolder) {
    const std::optional<std::string> text = readWholeFile(document);
    if (!text) return platform::Failure{"There is no saved farm document to back up at \"" + document.string() + "\"."};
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
    std::optional<platform::Failure> written = writeFileDurablyWith(target, 0600, fill);
    if (written && !failure.empty()) written->reason += " (" + failure + ")";
    return written;
}

namespace {

// An entry that the layout allows: the document or one photo file.
struct LayoutEntry {
    std::string name;
    std::optional<PhotoFileName> photo;  // none for the document
};

using BlockSink = std::function<void(const LayoutEntry&, std::string_view block)>;
// What `end` answers is why the entry is refused, in the words after refusal()'s.
using EntryEnd = std::function<std::optional<platform::Failure>(const LayoutEntry&, std::uint64_t size)>;

// The entry the header names, or why the layout has no place for it. The "Photos/" folder's own
// entry is none with no refusal.
[[nodiscard]] platform::Result<std::optional<LayoutEntry>> layoutEntryOf(archive_entry* entry, bool& documentSeen) {
    const char* rawName = archive_entry_pathname(entry);
    const std::string name = rawName ? rawName : "";
    const bool isFile =
        archive_entry_filetype(entry) == AE_IFREG && !archive_entry_hardlink(entry) && !archive_entry_symlink(entry);
    if (archive_entry_filetype(entry) == AE_IFDIR && name == kBackupPhotoFolder) return std::optional<LayoutEntry>{};
    std::optional<PhotoFileName> photo;
    if (name.substr(0, kBackupPhotoFolder.size()) == kBackupPhotoFolder)
        photo = parsePhotoFileName(std::string_view(name).substr(kBackupPhotoFolder.size()));
    const bool isDocument = name == kDocumentName;
    if (!isFile || (!photo && !isDocument))
        return platform::Failure{"it holds \"" + name + "\", which is neither the farm document nor a photo."};
    if (isDocument && std::exchange(documentSeen, true)) return platform::Failure{"it holds two farm documents."};
    const std::uint64_t bound = isDocument ? kLargestBackupDocument : kLargestBackupPhoto;
    // A size the entry declares is believed only as a reason to refuse: the bytes are counted too.
    if (archive_entry_size_is_set(entry) && static_cast<std::uint64_t>(archive_entry_size(entry)) > bound)
        return platform::Failure{"\"" + name + "\" is larger than a farm's file can be."};
    return std::optional<LayoutEntry>{LayoutEntry{name, photo}};
}

// Reads every entry of the archive, checking it against the layout and the bounds, and hands
// each allowed entry's bytes to `sink` block by block, then its size to `end`. Returns why the
// archive was refused.
[[nodiscard]] std::optional<platform::Failure> walkArchive(const std::filesystem::path& source, const BlockSink& sink,
                                                          const EntryEnd& end) {
    Archive handle(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(handle.get());
    if (archive_read_open_filename(handle.get(), source.c_str(), kReadBlock) != ARCHIVE_OK)
        return refusal(archiveError(handle.get()));
    std::uint64_t total = 0;
    std::size_t entries = 0;
    bool documentSeen = false;
    std::vector<char> block(kReadBlock);
    archive_entry* header = nullptr;
    for (int next; (next = archive_read_next_header(handle.get(), &header)) != ARCHIVE_EOF;) {
        if (next != ARCHIVE_OK) return refusal(archiveError(handle.get()));
        if (++entries > kMostBackupEntries) return refusal("it holds too many files.");
        auto allowed = layoutEntryOf(header, documentSeen);
        if (auto* why = std::get_if<platform::Failure>(&allowed)) return refusal(why->reason);
        const auto& entry = std::get<std::optional<LayoutEntry>>(allowed);
        if (!entry) continue;
        const std::uint64_t bound = entry->photo ? kLargestBackupPhoto : kLargestBackupDocument;
        std::uint64_t size = 0;
        for (la_ssize_t got; (got = archive_read_data(handle.get(), block.data(), block.size())) != 0;) {
            if (got < 0) return refusal(archiveError(handle.get()));
            size += static_cast<std::uint64_t>(got);
            total += static_cast<std::uint64_t>(got);
            if (size > bound || total > kLargestBackupTotal)
                return refusal("\"" + entry->name + "\" is larger than a farm's file can be.");
            sink(*entry, std::string_view(block.data(), static_cast<std::size_t>(got)));
        }
        if (auto failure = end(*entry, size)) return refusal(failure->reason);
    }
    return std::nullopt;
}

// The start of every JPEG file: the start-of-image marker and the next marker's first byte.
bool isJpegStart(std::string_view head) { return head.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3); }

[[nodiscard]] std::optional<platform::Failure> photoNamingFailure(const BackupContents& contents) {
    std::set<std::string> ids;
    for (const auto& photo : contents.photos) ids.insert(photo.id);
    std::set<std::string> named;
    findNamedIds(contents.document, ids, named);
    for (const auto& photo : contents.photos) {
        if (!named.count(photo.id)) return refusal("it holds the photo \"" + photo.id + "\", which its farm document does not list.");
    }
    return std::nullopt;
}

}  // namespace

BackupContents checkBackupArchive(const std::filesystem::path& source) {
    BackupContents contents;
    std::string head;
    bool documentRead = false;
    const auto sink = [&](const LayoutEntry& entry, std::string_view block) {
        if (!entry.photo) contents.document.append(block);
        else if (head.size() < 3) head.append(block.substr(0, 3 - head.size()));
    };
    const auto end = [&](const LayoutEntry& entry, std::uint64_t size) -> std::optional<platform::Failure> {
        if (!entry.photo) {
            documentRead = true;
            return std::nullopt;
        }
        if (!isJpegStart(head)) return platform::Failure{"\"" + entry.name + "\" is not a JPEG picture."};
        head.clear();
        contents.photos.push_back(*entry.photo);
        contents.photoBytes += size;
        return std::nullopt;
    };
    contents.failure = walkArchive(source, sink, end);
    if (contents.failure) return contents;
    if (!documentRead) contents.failure = refusal("it holds no farm document.");
    else if (!nlohmann::json::accept(contents.document)) contents.failure = refusal("its farm document is not JSON text.");
    else contents.failure = photoNamingFailure(contents);
    return contents;
}

std::optional<platform::Failure> stageBackupPhotos(const std::filesystem::path& source, const BackupContents& checked,
                                                  const std::filesystem::path& stagingFolder) {
    std::error_code ignored;
    std::filesystem::remove_all(stagingFolder, ignored);
    if (const auto failure = makeFolderDurably(stagingFolder, 0700))
        return platform::Failure{"The folder \"" + stagingFolder.string() + "\" could not be made: " + failure->reason};
    std::string bytes;
    std::size_t next = 0;
    const auto sink = [&](const LayoutEntry& entry, std::string_view block) {
        if (entry.photo) bytes.append(block);
    };
    const auto end = [&](const LayoutEntry& entry, std::uint64_t) -> std::optional<platform::Failure> {
        if (!entry.photo) return std::nullopt;
        const std::string photo = std::move(bytes);
        bytes.clear();
        // Read again for writing: what is written must be what was checked.
        const bool asChecked = next < checked.photos.size() && checked.photos[next].id == entry.photo->id &&
                               checked.photos[next].size == entry.photo->size;
        ++next;
        if (!asChecked || !isJpegStart(photo)) return platform::Failure{"the file changed while it was being read."};
        const std::filesystem::path target = stagingFolder / photoFileName(entry.photo->id, entry.photo->size);
        if (const auto failure = writeNewFileDurably(target, photo, 0600))
            return platform::Failure{"\"" + target.string() + "\" could not be written: " + failure->reason};
        return std::nullopt;
    };
    std::optional<platform::Failure> failure = walkArchive(source, sink, end);
    if (!failure && next != checked.photos.size()) failure = refusal("the file changed while it was being read.");
    if (failure) std::filesystem::remove_all(stagingFolder, ignored);
    return failure;
}

}  // namespace orvane
