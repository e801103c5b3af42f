#include "platform/gtk/gio_type_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::gtk {
namespace {

// The web application's own file types, as the desktop's registry maps them. For scripts
// shared-mime-info 2.2 answers "application/javascript", which browsers accept for module
// scripts as well as "text/javascript".
TEST(GioTypeRegistryTest, MapsTheWebApplicationsFileTypesToTheirUsualMimeTypes) {
    const GioTypeRegistry registry;
    const std::pair<const char*, const char*> expected[] = {
        {"html", "text/html"},
        {"js", "application/javascript"},
        {"mjs", "application/javascript"},
        {"css", "text/css"},
        {"json", "application/json"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"webp", "image/webp"},
        {"gif", "image/gif"},
        {"ico", "image/vnd.microsoft.icon"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"wasm", "application/wasm"},
        {"txt", "text/plain"},
        {"csv", "text/csv"},
        {"PNG", "image/png"},
        {"OTF", "font/otf"},
    };
    for (const auto& [extension, mimeType] : expected) {
        EXPECT_EQ(registry.preferredMimeType(extension), std::optional<std::string>(mimeType)) << extension;
    }
}

// No answer at all, not GIO's "application/octet-stream" or a sniffed "text/plain", so that
// the handler's own fallback applies.
TEST(GioTypeRegistryTest, HasNoAnswerForAnUnknownOrEmptyExtension) {
    const GioTypeRegistry registry;
    for (const std::string& extension : {std::string("unknownext"), std::string(), std::string("html\0x", 6)}) {
        EXPECT_EQ(registry.preferredMimeType(extension), std::nullopt) << testing::PrintToString(extension);
    }
}

}  // namespace
}  // namespace orvane::gtk
