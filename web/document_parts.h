#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace orvane {

// Gathers the parts of one farm document that the page sends in turn, so that no single bridge
// message carries (and no single turn of the main loop converts) a whole large document.
// One save is gathered at a time: its first part starts it and drops any save left unfinished.
class DocumentParts {
public:
    // A part carries at most this many bytes; a document at most kMaxDocumentBytes in all.
    static constexpr std::size_t kMaxPartBytes = std::size_t{16} << 20;
    static constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 30;

    // Adds the part `index` of the save `saveId`. Returns why it was refused (then the save
    // gathered so far is dropped: it could not become a whole document).
    [[nodiscard]] std::optional<std::string> add(const std::string& saveId, std::int64_t index, const std::string& text);

    struct Failure {
        std::string text;
    };
    // The whole document of the save `saveId` of `parts` parts, or why there is none. Either way
    // the save is over.
    [[nodiscard]] std::variant<std::string, Failure> finish(const std::string& saveId, std::int64_t parts);

private:
    // Ends the save being gathered, giving back `reason` as add's refusal.
    std::optional<std::string> drop(std::string reason);
    void clear();

    std::string saveId_;
    std::int64_t parts_ = 0;
    std::string document_;
};

}  // namespace orvane
