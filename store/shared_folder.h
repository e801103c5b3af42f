#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/failure.h"

namespace orvane {

// The files each computer sharing a farm keeps in the shared folder, which the farmer's own sync
// tool (or a USB stick) carries between the computers. Each computer writes only its own
// sub-folder, named by its id, so that no sync tool ever sees one file changed on two computers:
// its numbered change logs, now and then a compacted state, and a file naming the computer. The
// page makes the files' contents; to the shell they are opaque text.
//
// Every file of another computer is outside input: only names of exactly our forms are listed
// (so a sync tool's own temporary, partial and conflict files, `.syncthing.*.tmp`,
// `~syncthing~*`, `*.sync-conflict-*`, `.stversions`, `*.partial`, "conflicted copy" and the
// like, are never seen), only plain files and folders count (a link is never followed), and a
// file is read only up to a bound.

// "c_" and twelve lower-case letters or digits, as the page makes a computer's id.
[[nodiscard]] bool isComputerId(std::string_view text);
// "changes-00000001.jsonl", "state-00000001.json" (eight digits each), "computer.json", or a
// photo's two files as the data folder names them ("<id>.jpg", "<id>.thumb.jpg").
[[nodiscard]] bool isSharedFileName(std::string_view text);

// The largest file read from another computer: a compacted state holds the whole farm, which the
// store bounds at 1 GiB as a document.
inline constexpr std::uintmax_t kSharedFileLimit = std::uintmax_t{1} << 30;
// The largest photo file taken from another computer: the page scales pictures to 1600 px.
inline constexpr std::uintmax_t kSharedPhotoLimit = std::uintmax_t{32} << 20;

struct SharedFile {
    std::string computer;
    std::string name;
    std::uintmax_t size = 0;
    std::int64_t modifiedMilliseconds = 0;  // since 1970, as the file system gives it
};

// Writes this computer's file `name` into its own sub-folder of `folder` (made when missing),
// durably and whole: a reader sees the old file or the new one. Returns why it could not.
[[nodiscard]] std::optional<platform::Failure> writeOwnSharedFile(const std::filesystem::path& folder,
                                                                  std::string_view computer, std::string_view name,
                                                                  std::string_view text);
// The same, the file's text given as parts written in turn.
[[nodiscard]] std::optional<platform::Failure> writeOwnSharedFile(const std::filesystem::path& folder,
                                                                  std::string_view computer, std::string_view name,
                                                                  std::span<const std::string_view> parts);

// Removes this computer's file `name` from its own sub-folder (a compacted state that a later one
// has replaced); a file already gone is no failure. Returns why it could not.
[[nodiscard]] std::optional<platform::Failure> removeOwnSharedFile(const std::filesystem::path& folder,
                                                                   std::string_view computer, std::string_view name);

// The other computers' files in `folder`, sorted by computer and name; this computer's own are
// left out. A folder that cannot be read is a failure (a USB stick taken out, say).
[[nodiscard]] platform::Result<std::vector<SharedFile>> listOtherComputersFiles(const std::filesystem::path& folder,
                                                                                std::string_view ownComputer);

// This computer's own files in `folder`, sorted by name: what a restart of the app reads its own
// log back from. A computer without a sub-folder yet has none.
[[nodiscard]] platform::Result<std::vector<SharedFile>> listOwnFiles(const std::filesystem::path& folder,
                                                                     std::string_view ownComputer);

// The listing as one text, equal for equal listings: what a watch compares.
[[nodiscard]] std::string listingText(const std::vector<SharedFile>& files);

// The text of another computer's file, read without following a link, up to `limit` bytes.
[[nodiscard]] platform::Result<std::string> readSharedFile(const std::filesystem::path& folder,
                                                          std::string_view computer, std::string_view name,
                                                          std::uintmax_t limit = kSharedFileLimit);

}  // namespace orvane
