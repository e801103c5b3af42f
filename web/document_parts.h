#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bridge_values.h"
#include "platform/failure.h"

namespace orvane {

// Gathers the parts of one farm document that the page sends in turn, so that no single bridge
// message carries (and no single turn of the main loop converts) a whole large document.
// One save is gathered at a time: its first part starts it and drops any save left unfinished.
class DocumentParts {
public:
    // A part carries at most this many bytes (the conversion of the message refuses a longer one
    // before it reaches here); a document at most kMaxDocumentBytes in all.
    static constexpr std::size_t kMaxPartBytes = platform::kMaxDocumentPartTextBytes;
    static constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 30;

    // Adds the part `index` of the save `saveId`. Returns why it was refused (then the save
    // gathered so far is dropped: it could not become a whole document).
    [[nodiscard]] std::optional<platform::Failure> add(const std::string& saveId, std::int64_t index, std::string text);

    // The parts of the save `saveId` of `parts` parts, in order, or why there are none. Either way
    // the save is over. They are given as they came: joining a large document would hold the main
    // thread, so the store's writer joins them.
    [[nodiscard]] platform::Result<std::vector<std::string>> finish(const std::string& saveId, std::int64_t parts);

private:
    // Ends the save being gathered, giving back `reason` as add's refusal.
    platform::Failure drop(std::string reason);
    void clear();

    std::string saveId_;
    std::int64_t parts_ = 0;
    std::vector<std::string> texts_;
    std::size_t bytes_ = 0;
};

}  // namespace orvane
