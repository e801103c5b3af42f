#include "store/snapshot_name.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "store/name_characters.h"

namespace orvane {

std::string snapshotTimestamp(double secondsSince1970) {
    auto seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm local{};
    ::tzset();  // localtime_r alone keeps the zone it first saw; a changed system zone must show
    if (::localtime_r(&seconds, &local) == nullptr) local = std::tm{};
    long long year = 1900LL + local.tm_year;
    // "yyyy" is the year of the era: the year before 1 is 1 BC, written 0001.
    if (year <= 0) year = 1 - year;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d-%02d-%02d", year, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string firstGraphemeClusters(std::string_view utf8, std::size_t count, std::size_t maxBytes) {
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    std::string result;
    if (U_FAILURE(status) || !clusters) {
        text.toUTF8String(result);
        return result;
    }
    clusters->setText(text);
    int32_t end = clusters->first();
    std::size_t bytes = 0;
    for (std::size_t taken = 0; taken < count; ++taken) {
        int32_t next = clusters->next();
        if (next == icu::BreakIterator::DONE) break;
        std::string cluster;
        text.tempSubString(end, next - end).toUTF8String(cluster);
        if (bytes + cluster.size() > maxBytes) break;
        bytes += cluster.size();
        end = next;
    }
    text.tempSubString(0, end).toUTF8String(result);
    return result;
}

std::string cleanSnapshotReason(std::string_view reason) {
    std::string replaced = replaceHiddenNameCharacters(reason, "-");
    for (char& c : replaced) {
        if (c == '/') c = '-';
    }
    return firstGraphemeClusters(replaced, kSnapshotReasonLength, kSnapshotReasonMaxBytes);
}

std::string snapshotFileName(double secondsSince1970, std::string_view reason, int attempt) {
    std::string name = snapshotTimestamp(secondsSince1970) + " " + cleanSnapshotReason(reason);
    if (attempt > 1) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "~%02d", attempt);
        name += suffix;
    }
    return name + ".json";
}

}  // namespace orvane
