#include "platform/gtk/gio_type_registry.h"

#include <gio/gio.h>

namespace orvane::gtk {

namespace {

struct KnownType {
    std::string_view extension;
    std::string_view mimeType;
};

// File types the web application ships that shared-mime-info 2.2 (Debian 12) does not map
// well: it has no entry for *.wasm, and it gives *.otf to OpenDocument formula templates as
// well as to OpenType fonts, answering with the former.
constexpr KnownType kWebApplicationTypes[] = {
    {"otf", "font/otf"},
    {"wasm", "application/wasm"},
};

std::string asciiLowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::optional<std::string> mimeTypeOfContentType(const char* contentType) {
    // Every type of data is a kind of application/octet-stream; folders and the like are not.
    if (g_content_type_is_unknown(contentType) || !g_content_type_is_a(contentType, "application/octet-stream"))
        return std::nullopt;
    char* mimeType = g_content_type_get_mime_type(contentType);
    if (!mimeType) return std::nullopt;
    std::string result(mimeType);
    g_free(mimeType);
    return result;
}

std::optional<std::string> guessedMimeType(std::string_view extension) {
    const std::string lower = asciiLowercase(extension);
    for (const KnownType& known : kWebApplicationTypes) {
        if (known.extension == lower) return std::string(known.mimeType);
    }
    // Without data to sniff, GIO guesses from the name's globs alone and answers
    // "application/octet-stream" (unknown) when none matches.
    const std::string fileName = "file." + std::string(extension);
    char* contentType = g_content_type_guess(fileName.c_str(), nullptr, 0, nullptr);
    if (!contentType) return std::nullopt;
    std::optional<std::string> mimeType = mimeTypeOfContentType(contentType);
    g_free(contentType);
    return mimeType;
}

}  // namespace

std::optional<std::string> GioTypeRegistry::preferredMimeType(std::string_view extension) const {
    if (extension.empty() || extension.find('\0') != std::string_view::npos) return std::nullopt;
    const std::lock_guard lock(mutex_);
    if (const auto kept = answers_.find(extension); kept != answers_.end()) return kept->second;
    std::optional<std::string> answer = guessedMimeType(extension);
    if (answers_.size() < kMaxKeptAnswers) answers_.emplace(extension, answer);
    return answer;
}

}  // namespace orvane::gtk
