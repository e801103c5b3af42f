#include "web/document_parts.h"

#include <utility>

namespace orvane {

std::optional<platform::Failure> DocumentParts::add(const std::string& saveId, std::int64_t index, std::string text) {
    if (index == 0) {
        clear();
        saveId_ = saveId;
    } else if (saveId != saveId_ || index != parts_) {
        return drop("Part " + std::to_string(index) + " of the save \"" + saveId +
                    "\" came out of turn; the save was dropped.");
    }
    if (text.size() > kMaxPartBytes || bytes_ + text.size() > kMaxDocumentBytes)
        return drop("The save \"" + saveId + "\" is larger than the shell takes; it was dropped.");
    bytes_ += text.size();
    texts_.push_back(std::move(text));
    ++parts_;
    return std::nullopt;
}

platform::Result<std::vector<std::string>> DocumentParts::finish(const std::string& saveId, std::int64_t parts) {
    if (saveId != saveId_ || parts != parts_ || parts == 0) {
        clear();
        return platform::Failure{"Nothing was saved: the parts of the save \"" + saveId + "\" did not all arrive."};
    }
    std::vector<std::string> texts = std::move(texts_);
    clear();
    return texts;
}

platform::Failure DocumentParts::drop(std::string reason) {
    clear();
    return {std::move(reason)};
}

void DocumentParts::clear() {
    saveId_.clear();
    parts_ = 0;
    texts_ = {};
    bytes_ = 0;
}

}  // namespace orvane
