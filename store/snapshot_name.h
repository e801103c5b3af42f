#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// The longest reason that goes into a snapshot's name, in user-perceived characters.
inline constexpr std::size_t kSnapshotReasonLength = 40;
// A name already taken in the snapshot folder (a second snapshot with the same reason within one
// second) is taken again with "~02", "~03"... before ".json": a second snapshot is a second state.
// "~" sorts after ".", so the later snapshot's name sorts after the first and pruning by name
// still removes the oldest. Two digits keep that order; past them no snapshot is written.
inline constexpr int kSnapshotNameTries = 99;
// What the reason may take of a file name of 255 bytes, the limit of the usual file systems,
// beside the timestamp (19 bytes), the space, a "~99" and ".json".
inline constexpr std::size_t kSnapshotReasonMaxBytes = 255 - 19 - 1 - 3 - 5;

// The local date and time of `secondsSince1970` as "yyyy-MM-dd HH-mm-ss" (Gregorian calendar,
// ASCII digits, the process's time zone), so that snapshot names sort in time order.
std::string snapshotTimestamp(double secondsSince1970);

// The first `count` extended grapheme clusters of a UTF-8 text, as the Unicode text
// segmentation rules (through ICU) divide it, fewer where they would take more than `maxBytes`.
// Ill-formed UTF-8 comes back with each bad sequence as U+FFFD.
std::string firstGraphemeClusters(std::string_view utf8, std::size_t count,
                                  std::size_t maxBytes = static_cast<std::size_t>(-1));

// The reason as it appears in a snapshot's name: every "/", control character and bidirectional
// control (store/name_characters.h) made "-", then cut to kSnapshotReasonLength user-perceived characters, or
// fewer where the name would pass 255 bytes; nothing else changes.
std::string cleanSnapshotReason(std::string_view reason);

// timestamp, one space, cleaned reason, ".json"; for an `attempt` past the first, "~" and the try in
// two digits before ".json".
std::string snapshotFileName(double secondsSince1970, std::string_view reason, int attempt = 1);

}  // namespace orvane
