#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// The longest reason that goes into a snapshot's name, in user-perceived characters.
inline constexpr std::size_t kSnapshotReasonLength = 40;

// The local date and time of `secondsSince1970` as "yyyy-MM-dd HH-mm-ss" (Gregorian calendar,
// ASCII digits, the process's time zone), so that snapshot names sort in time order.
std::string snapshotTimestamp(double secondsSince1970);

// The first `count` extended grapheme clusters of a UTF-8 text, as the Unicode text
// segmentation rules (through ICU) divide it. Ill-formed UTF-8 comes back with each bad
// sequence as U+FFFD.
std::string firstGraphemeClusters(std::string_view utf8, std::size_t count);

// The reason as it appears in a snapshot's name: every "/" made "-", then cut to
// kSnapshotReasonLength user-perceived characters; nothing else changes.
std::string cleanSnapshotReason(std::string_view reason);

// timestamp, one space, cleaned reason, ".json"
std::string snapshotFileName(double secondsSince1970, std::string_view reason);

}  // namespace orvane
