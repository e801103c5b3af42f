/*
 * Removes the entries with the smallest names from a folder until a given number remain. The
 * folder is listed in full first, then the names are turned into sort keys and ordered, and only
 * then is anything deleted, so a listing that fails halfway deletes nothing. Positions link the
 * steps: those chosen among the names index the listed paths.
 */
#include "store/snapshot_pruning.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace orvane {
namespace {

std::optional<std::vector<std::filesystem::path>> listCountedEntries(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return std::nullopt;
    std::vector<std::filesystem::path> counted;
    for (auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        if (error) return std::nullopt;
        std::error_code statusError;
        // is_directory follows links, so a link to a folder is counted only through the second
        // test; removing it later takes the link, not the folder.
        if (!entries->is_directory(statusError) || entries->is_symlink(statusError)) counted.push_back(entries->path());
    }
    // A failed increment turns the iterator into the end iterator, which leaves the loop, so the
    // error is seen here.
    if (error) return std::nullopt;
    return counted;
}

}  // namespace

std::string snapshotSortKey(const std::string& name) {
    // ASCII is its own canonical form, and the names the store makes are ASCII up to the reason.
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return name;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    std::string roundTrip;
    text.toUTF8String(roundTrip);
    // fromUTF8 puts U+FFFD for bad bytes, so a changed round trip means the name was ill-formed.
    if (roundTrip != name) return name;

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return name;
    icu::UnicodeString normalized = composition->normalize(text, status);
    if (U_FAILURE(status)) return name;
    std::string key;
    normalized.toUTF8String(key);
    return key;
}

std::vector<std::size_t> namesToPrune(const std::vector<std::string>& names, std::size_t keep) {
    if (names.size() <= keep) return {};
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const auto& name : names) keys.push_back(snapshotSortKey(name));
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // With names c, a, b and keep 1 the order is 1, 2, 0, cut to 1, 2: a and b go. The size check
    // above keeps the subtraction from wrapping round.
    order.resize(names.size() - keep);
    return order;
}

void pruneSnapshotFolder(const std::filesystem::path& folder, std::size_t keep) {
    auto entries = listCountedEntries(folder);
    if (!entries || entries->size() <= keep) return;
    std::vector<std::string> names;
    names.reserve(entries->size());
    for (const auto& entry : *entries) names.push_back(entry.filename().string());
    for (std::size_t position : namesToPrune(names, keep)) {
        std::error_code ignored;
        std::filesystem::remove((*entries)[position], ignored);
    }
}

}  // namespace orvane
