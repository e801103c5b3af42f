#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Replaces `target` with `bytes` so that the change survives a power cut: the bytes go to a
// temporary file in the target's folder, are flushed to the disk, and the file is renamed over
// the target; then the folder itself is flushed so that the rename is on the disk too.
//
// Returns nothing on success. On failure returns a text naming the file and the system's reason;
// a failure before the rename leaves the target exactly as it was and no temporary file behind.
// Only a failure to flush the folder comes after the rename: then the new bytes are in place but
// their survival of a power cut is not assured, and that is reported as a failure too.
std::optional<std::string> writeFileDurably(const std::filesystem::path& target, std::string_view bytes);

// Removes the temporary files that writes of `target` left in its folder when their process
// ended during the write (killed, or the power cut): such a file is not data, only a save that
// never finished. The temporary file of a write that may still be going on, in this process or
// any other live one, is left alone, and so is every other entry.
void removeStrayTemporaryFiles(const std::filesystem::path& target);

}  // namespace orvane
