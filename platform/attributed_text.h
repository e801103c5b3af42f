#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::platform {

// Colours that the platform's theme defines.
enum class SystemColor { SecondaryLabel };

enum class TextAlignment { Natural, Center };

// The platform's user-interface font at a size in points.
struct SystemFont {
    double pointSize = 0;
    bool operator==(const SystemFont&) const = default;
};

struct TextAttributes {
    std::optional<SystemFont> font;
    std::optional<SystemColor> foregroundColor;  // none: the platform's default for the text
    std::optional<std::string> link;             // a URL the text opens when clicked
    std::optional<TextAlignment> alignment;      // of the paragraphs the text lies in
    bool operator==(const TextAttributes&) const = default;
};

// A stretch of text with one set of attributes; offsets count UTF-8 bytes.
struct TextRun {
    std::size_t begin = 0;
    std::size_t length = 0;
    TextAttributes attributes;
    bool operator==(const TextRun&) const = default;
};

// Text with runs of attributes. The runs cover the text from start to end without gaps or
// overlaps, and neighbouring runs differ in their attributes.
class AttributedText {
public:
    void append(std::string_view text, const TextAttributes& attributes) {
        if (text.empty()) return;
        if (!runs_.empty() && runs_.back().attributes == attributes) {
            runs_.back().length += text.size();
        } else {
            runs_.push_back({text_.size(), text.size(), attributes});
        }
        text_.append(text);
    }

    // Sets the paragraph alignment over the whole text.
    void setAlignment(TextAlignment alignment) {
        for (auto& run : runs_) run.attributes.alignment = alignment;
    }

    const std::string& text() const { return text_; }
    const std::vector<TextRun>& runs() const { return runs_; }

private:
    std::string text_;
    std::vector<TextRun> runs_;
};

}  // namespace orvane::platform
