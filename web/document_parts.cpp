#include "web/document_parts.h"

#include <utility>

namespace orvane {

std::optional<std::string> DocumentParts::add(const std::string& saveId, std::int64_t index, const std::string& text) {
    if (index == 0) {
        clear();
        saveId_ = saveId;
    } else if (saveId != saveId_ || index != parts_) {
        return drop("Part " + std::to_string(index) + " of the save \"" + saveId +
                    "\" came out of turn; the save was dropped.");
    }
    if (text.size() > kMaxPartBytes || bytes_ + text.size() > kMaxDocumentBytes)
        return drop("The save \"" + saveId + "\" is larger than the shell takes; it was dropped.");
    texts_.push_back(text);
    bytes_ += text.size();
    ++parts_;
    return std::nullopt;
}

std::variant<std::vector<std::string>, DocumentParts::Failure> DocumentParts::finish(const std::string& saveId,
                                                                                     std::int64_t parts) {
    if (saveId != saveId_ || parts != parts_ || parts == 0) {
        clear();
        return Failure{"Nothing was saved: the parts of the save \"" + saveId + "\" did not all arrive."};
    }
    std::vector<std::string> texts = std::move(texts_);
    clear();
    return texts;
}

std::optional<std::string> DocumentParts::drop(std::string reason) {
    clear();
    return reason;
}

void DocumentParts::clear() {
    saveId_.clear();
    parts_ = 0;
    texts_ = {};
    bytes_ = 0;
}

}  // namespace orvane
