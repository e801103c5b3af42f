#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <sys/types.h>

#include "platform/failure.h"

namespace orvane {

// How a durable write puts its file in place.
enum class Placing {
    Replace,       // an existing file at the target is replaced in one step
    NeverReplace,  // an existing entry at the target stays, and the write fails, its cause file_exists
};

// The process's umask as it was at start-up. Reading a umask means setting it, so it is read once
// (the store reads it when it is made): a write never changes the mask that another thread's
// new file, or the rest of the process, is made with.
mode_t processUmask();

// Writes `bytes` to `target` so that the change survives a kill or a power cut: the bytes go to
// a temporary file in the target's folder, are flushed to the disk, and the file is renamed to
// the target; then the folder itself is flushed so that the rename is on the disk too. A file
// that is replaced keeps its permissions; a new one gets `newFileMode` (less `processUmask()`).
//
// Returns nothing on success. On failure returns why, naming the file and the system's reason;
// a failure before the rename leaves the target exactly as it was and no temporary file behind.
// Only a failure to flush the folder comes after the rename: then the new bytes are in place but
// their survival of a power cut is not assured, and that is reported as a failure too.
[[nodiscard]] std::optional<platform::Failure> writeFileDurably(const std::filesystem::path& target,
                                                                std::string_view bytes, mode_t newFileMode = 0666);

// Writes a file durably the way writeFileDurably does, its contents written by `fill` to the
// descriptor of the temporary file; a failure that `fill` returns leaves the target as it was.
[[nodiscard]] std::optional<platform::Failure> writeFileDurablyWith(const std::filesystem::path& target,
                                                                    mode_t newFileMode,
                                                                    const std::function<std::error_code(int fd)>& fill);

// Writes `bytes` durably as a new file at `target` with `newFileMode` (less `processUmask()`): an entry
// already at the target stays as it is, and the write fails, its cause file_exists.
//
// This one and the three after it answer the system's own words as the reason and its error as the
// cause: their callers test the cause and word the failure the farmer is shown.
[[nodiscard]] std::optional<platform::Failure> writeNewFileDurably(const std::filesystem::path& target,
                                                                   std::string_view bytes, mode_t newFileMode);

// Makes the folder `folder` with `mode` unless it exists, and flushes its parent so that a new
// folder survives a power cut; fails when no folder is there afterwards.
[[nodiscard]] std::optional<platform::Failure> makeFolderDurably(const std::filesystem::path& folder, mode_t mode);

// Moves the file at `from` to `to` in the same file system, never replacing: an entry already at
// `to` stays, and the move fails, its cause file_exists. Both folders are flushed afterwards.
[[nodiscard]] std::optional<platform::Failure> moveFileDurably(const std::filesystem::path& from,
                                                               const std::filesystem::path& to);

// Copies the regular file at `source` to `target` in the same durable way, with the source's
// permissions; the target either holds the whole source or is as it was. `afterPlacing`, when
// given, runs once the copy has its name and before the folder is flushed, so that a change it
// makes to the same folder (a removal) is carried to the disk by that one flush.
[[nodiscard]] std::optional<platform::Failure> copyFileDurably(const std::filesystem::path& source,
                                                               const std::filesystem::path& target, Placing placing,
                                                               const std::function<void()>& afterPlacing = {});

// Removes the temporary files that durable writes left in `folder` when their process ended
// during the write (killed, or the power cut): such a file is not data, only a write that never
// finished. The temporary file of a write that may still be going on, in this process or any
// other live one, is left alone, and so is every other entry.
void removeStrayTemporaryFiles(const std::filesystem::path& folder);

// Temporary files are named by this prefix, the writer's process id and a counter, each in ten
// digits: the name is short and of one length, so that a target's name can take up to the file
// system's limit.
inline constexpr std::string_view kTemporaryFilePrefix = ".kv-writing-";
std::string temporaryFileName(long processId, unsigned long counter);

}  // namespace orvane
